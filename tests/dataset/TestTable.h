#pragma once
#include "dataset/DataSet.h"
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// A small open table: LastName, FirstName, City (strings of 20), Zip (string of 10), MeetingDate (date-time).
inline void CreateTestTable(dataset::DataSet& ds) {
    using dataset::FieldType;
    ds.AddFieldDef({"LastName", FieldType::String, 20, false});
    ds.AddFieldDef({"FirstName", FieldType::String, 20, false});
    ds.AddFieldDef({"City", FieldType::String, 20, false});
    ds.AddFieldDef({"Zip", FieldType::String, 10, false});
    ds.AddFieldDef({"MeetingDate", FieldType::DateTime, 0, false});
    ds.CreateDataSet();
}

// Appends and posts one record; texts go to the fields in order.
inline void AddRow(dataset::DataSet& ds, std::initializer_list<std::string> texts) {
    ds.Append();
    int i = 0;
    for (const std::string& t : texts)
        ds.Fields(i++).SetText(t);
    ds.Post();
}

// One field of every row, top to bottom.
inline std::vector<std::string> Column(const dataset::DataSet& ds, int field = 0) {
    std::vector<std::string> texts;
    for (int row = 0; row < ds.RowCount(); ++row)
        texts.push_back(ds.RowText(row, field));
    return texts;
}

// Records what the observers hear, one letter per event.
class Recorder : public dataset::DataSetObserver {
public:
    explicit Recorder(dataset::DataSet& ds) : ds_(ds) { ds_.AddObserver(*this); }
    ~Recorder() { ds_.RemoveObserver(*this); }
    void RecordMoved() override { log += 'M'; }
    void RecordChanged(const dataset::Field* field) override { log += field ? 'F' : 'R'; }
    void StateChanged() override { log += 'S'; }
    void DataSetChanged() override { log += 'D'; }
    void UpdateRecord() override {
        log += 'U';
        if (onUpdate)
            onUpdate();
    }
    std::string log;
    std::function<void()> onUpdate;

private:
    dataset::DataSet& ds_;
};
