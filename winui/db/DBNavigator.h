#pragma once
#include "winui/SpeedButton.h"
#include "winui/db/DataSource.h"
#include "winui/db/NavigatorGlyphs.h"
#include <array>
#include <memory>

namespace winui::db {

// A row of flat buttons that move through the dataset and insert, delete, edit, post and cancel;
// each is enabled when its action makes sense in the dataset's state. Delete asks first.
class DBNavigator : public Control, private DataLink {
public:
    struct Args {
        Bounds bounds{};
        Align align = Align::None;
        std::array<std::string, kNavButtonCount> hints{
            "First record",  "Prior record", "Next record", "Last record", "Insert record",
            "Delete record", "Edit record",  "Post edit",   "Cancel edit", "Refresh data"};
        std::array<bool, kNavButtonCount> visibleButtons{true, true, true, true, true,
                                                         true, true, true, true, true};
        bool showHint = true;
        // The widest a button grows; wider, the buttons keep that width from the left. 0: they share the
        // whole width, however wide.
        int maxButtonWidth = 0;
        bool visible = true;
        bool enabled = true;
    };
    DBNavigator(Control& parent, DataSource& source, const Args& args);
    ~DBNavigator() override;

    SpeedButton& Button(NavButton button) const { return *buttons_[static_cast<size_t>(button)]; }
    // What the button does, as if it was clicked (also when it is disabled).
    void BtnClick(NavButton button);

    // After a button's action.
    std::function<void(NavButton)> OnClick;
    // What Delete asks before it deletes the current record; "Delete record?" without one.
    std::function<std::string()> DeleteQuestion;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void ActiveChanged() override { UpdateButtons(); }
    void RecordMoved() override { UpdateButtons(); }
    void StateChanged() override { UpdateButtons(); }
    void DataSetChanged() override { UpdateButtons(); }

    void UpdateButtons();
    void PlaceButtons();

    DataSource& source_;
    int maxButtonWidth_;
    std::array<std::unique_ptr<SpeedButton>, kNavButtonCount> buttons_;
};

} // namespace winui::db
