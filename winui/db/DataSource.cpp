#include "winui/db/DataSource.h"
#include <algorithm>

namespace winui::db {

DataSource::~DataSource() {
    if (dataSet_)
        dataSet_->RemoveObserver(*this);
}

void DataSource::SetDataSet(dataset::DataSet* dataSet) {
    if (dataSet == dataSet_)
        return;
    if (dataSet_)
        dataSet_->RemoveObserver(*this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->AddObserver(*this);
    Notify([](DataLink& link) { link.ActiveChanged(); });
}

void DataSource::AddLink(DataLink& link) {
    if (std::find(links_.begin(), links_.end(), &link) == links_.end())
        links_.push_back(&link);
}

void DataSource::RemoveLink(DataLink& link) {
    std::erase(links_, &link);
}

// A link may add or remove links while it is told something.
template <typename Call> void DataSource::Notify(Call call) {
    for (DataLink* link : std::vector<DataLink*>(links_))
        if (std::find(links_.begin(), links_.end(), link) != links_.end())
            call(*link);
}

void DataSource::RecordMoved() {
    Notify([](DataLink& link) { link.RecordMoved(); });
}

void DataSource::RecordChanged(const dataset::Field* field) {
    Notify([field](DataLink& link) { link.RecordChanged(field); });
}

void DataSource::StateChanged() {
    Notify([](DataLink& link) { link.StateChanged(); });
}

void DataSource::DataSetChanged() {
    Notify([](DataLink& link) { link.DataSetChanged(); });
}

void DataSource::UpdateRecord() {
    Notify([](DataLink& link) { link.UpdateRecord(); });
}

void DataSource::DataSetDestroyed() {
    dataSet_ = nullptr;
    Notify([](DataLink& link) { link.ActiveChanged(); });
}

} // namespace winui::db
