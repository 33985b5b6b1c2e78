#pragma once
#include "dataset/DataSet.h"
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
    DataSource() = default;
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;
    ~DataSource();

    dataset::DataSet* DataSet() const { return dataSet_; }
    void SetDataSet(dataset::DataSet* dataSet);
    // The dataset is there and open.
    bool Active() const { return dataSet_ && dataSet_->Active(); }

    void AddLink(DataLink& link);
    void RemoveLink(DataLink& link);

private:
    template <typename Call> void Notify(Call call);

    void RecordMoved() override;
    void RecordChanged(const dataset::Field* field) override;
    void StateChanged() override;
    void DataSetChanged() override;
    void UpdateRecord() override;
    void DataSetDestroyed() override;

    dataset::DataSet* dataSet_ = nullptr;
    std::vector<DataLink*> links_;
};

} // namespace winui::db
