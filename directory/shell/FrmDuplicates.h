#pragma once
#include "directory/duplicates/DuplicateGroups.h"
#include "directory/store/VNTRData.h"
#include "winui/Button.h"
#include "winui/CheckList.h"
#include "winui/DialogForm.h"
#include "winui/Label.h"
#include "winui/ProgressBar.h"
#include "winui/Timer.h"
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// Contacts > Find duplicates...: a worker thread looks through a copy of every contact while the window shows
// its progress and the groups found so far; they are listed strongest first, each ticked. Merge... opens one group's merge
// window, Merge all merges the ticked groups with their defaults after one question. The window is modal to the
// program, so nothing else changes the table while it is up.
class TFrmDuplicates : public winui::DialogForm {
public:
    TFrmDuplicates(HWND owner, TVNTRData& data);
    ~TFrmDuplicates() override;

    bool Searching() const { return worker_.joinable(); }
    // The groups listed now (those merged leave the list).
    std::size_t GroupCount() const { return groups_.size(); }
    bool Ticked(std::size_t group) const { return ticked_.at(group); }

    void MergeSelected();
    void MergeTicked();

    winui::Label Lbl_Groups;
    winui::CheckList Lst_Groups;
    winui::ProgressBar Bar_Progress;
    winui::Label Lbl_Status;
    winui::Button Btn_Merge, Btn_MergeAll, Btn_Stop, Btn_Close;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    static constexpr UINT kSearchEnded = WM_APP + 1;
    static constexpr UINT kGroupsSoFar = WM_APP + 2;

    void StartSearch();
    void SearchEnded();
    void ShowGroupsSoFar();
    void ShowGroups(std::vector<duplicates::DuplicateGroup> groups);
    void ShowProgress();
    void EnableButtons();
    std::string CellOf(int row, int column) const;
    std::vector<dataset::DataSet::RecordKey> RecordsOf(std::size_t group) const;
    // Merges one group into its first record; false, with a message, when the table changed meanwhile.
    bool Apply(std::size_t group, const exchange::Contact& merged);
    // Takes the groups merged out of the list.
    void RemoveGroups(const std::vector<bool>& merged);

    TVNTRData& data_;
    std::unique_ptr<const duplicates::ContactSnapshot> snapshot_;
    duplicates::SearchProgress progress_;
    std::optional<std::vector<duplicates::DuplicateGroup>> found_; // written by the worker before it ends
    std::mutex soFarLock_;
    std::optional<std::vector<duplicates::DuplicateGroup>> soFar_; // the worker's latest, under soFarLock_
    std::thread worker_;
    std::vector<duplicates::DuplicateGroup> groups_;
    std::vector<bool> ticked_;
    winui::Timer progressTimer_;
};
