#pragma once
#include "dataset/DataSet.h"
#include "winui/Timer.h"
#include <functional>
#include <vector>

namespace winui::db {

// What a data-aware control follows through its data source. Handlers run on the UI thread after
// the change (UpdateRecord before a post); only UpdateRecord may throw, to refuse a text.
class DataLink {
public:
    // The data source now shows another dataset, or none.
    virtual void ActiveChanged() {}
    virtual void RecordMoved() {}
    // A field of the current record (nullptr: all of them) changed.
    virtual void RecordChanged(const dataset::Field* /*field*/) {}
    virtual void StateChanged() {}
    // Rows changed in number, order or content; re-read everything.
    virtual void DataSetChanged() {}
    // Write what the user typed into the fields now.
    virtual void UpdateRecord() {}

protected:
    ~DataLink() = default;
};

// Connects the grid, editors and navigator of a window to one dataset, which can be replaced (a
// reload makes a new table). The dataset is not owned; when it is destroyed the source shows none.
class DataSource final : private dataset::DataSetObserver {
public:
    DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;
    ~DataSource();

    dataset::DataSet* DataSet() const { return dataSet_; }
    void SetDataSet(dataset::DataSet* dataSet);
    // The dataset is there and open.
    bool Active() const { return dataSet_ && dataSet_->Active(); }

    // Asked before a control starts to change the dataset (typing, insert, delete, edit, post, cancel); false
    // refuses the change, the handler having told the user why. None allows every change.
    std::function<bool()> MayChange;
    bool ChangeAllowed() const { return !MayChange || MayChange(); }

    // How soon a link hears that the current record moved: at once, or once the input that moved it has been
    // handled and painted (a timer's message, which waits while input is queued), so that a key held down or
    // typed quickly pays only for what must show at once. A link that follows later hears of every other
    // change in order, the pending move first, and asks for the move with CatchUp before it is used.
    enum class Follow { AtOnce, WhenIdle };
    void AddLink(DataLink& link, Follow follow = Follow::AtOnce);
    void RemoveLink(DataLink& link);
    // Tells the links that follow later of a pending move now.
    void CatchUp();
    // Whether the links that follow later have a move yet to hear of.
    bool MovePending() const { return movePending_; }

    // Held for work that changes the dataset many times over in one go (an import, a sync taking cards in):
    // meanwhile the links hear nothing of its moves and changes, so that no control repaints per record;
    // when the last hold ends they hear once that everything changed and show where the dataset is then.
    // A post still asks them for what the user typed (UpdateRecord), so nothing typed is lost.
    class Hold {
    public:
        explicit Hold(DataSource& source);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        DataSource& source_;
    };

private:
    template <typename Call> void Notify(Call call);
    // While held, a change is only noted; true then.
    bool NotedWhileHeld();

    void RecordMoved() override;
    void RecordChanged(const dataset::Field* field) override;
    void StateChanged() override;
    void DataSetChanged() override;
    void UpdateRecord() override;
    void DataSetDestroyed() override;

    dataset::DataSet* dataSet_ = nullptr;
    std::vector<DataLink*> links_;
    std::vector<DataLink*> later_; // the links of links_ that follow a move when idle
    bool movePending_ = false;
    Timer catchUp_;
    int holds_ = 0;
    bool missed_ = false; // the dataset changed while held
};

} // namespace winui::db
