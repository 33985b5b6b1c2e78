#include "winui/db/DataSource.h"
#include <algorithm>
#include <utility>

namespace winui::db {

DataSource::DataSource() {
    catchUp_.OnTick = [this] { CatchUp(); };
}

DataSource::~DataSource() {
    if (dataSet_)
        dataSet_->RemoveObserver(*this);
}

void DataSource::SetDataSet(dataset::DataSet* dataSet) {
    if (dataSet == dataSet_)
        return;
    // A pending move is told while the old dataset is still attached, as it is that dataset's
    // record the links will read.
    CatchUp();
    if (dataSet_)
        dataSet_->RemoveObserver(*this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->AddObserver(*this);
    Notify([](DataLink& link) { link.ActiveChanged(); });
}

void DataSource::AddLink(DataLink& link, Follow follow) {
    // Adding a link twice has no effect, and it keeps the follow mode of the first call.
    if (std::find(links_.begin(), links_.end(), &link) != links_.end())
        return;
    links_.push_back(&link);
    if (follow == Follow::WhenIdle)
        later_.push_back(&link);
}

void DataSource::RemoveLink(DataLink& link) {
    std::erase(links_, &link);
    std::erase(later_, &link);
}

void DataSource::CatchUp() {
    if (!movePending_)
        return;
    // Cleared before the links are told, because an editor setting its text in RecordMoved calls
    // CatchUp again, and that call must return at once.
    movePending_ = false;
    catchUp_.Stop();
    // The loop runs over a copy and looks each link up in the live list, so one removed by an
    // earlier link is compared by address but not called.
    for (DataLink* link : std::vector<DataLink*>(later_))
        if (std::find(later_.begin(), later_.end(), link) != later_.end())
            link->RecordMoved();
}

// A link may add or remove links while it is told something. A pending move is told first.
template <typename Call> void DataSource::Notify(Call call) {
    CatchUp();
    for (DataLink* link : std::vector<DataLink*>(links_))
        if (std::find(links_.begin(), links_.end(), link) != links_.end())
            call(*link);
}

DataSource::Hold::Hold(DataSource& source) : source_(source) {
    ++source_.holds_;
}

DataSource::Hold::~Hold() {
    if (--source_.holds_ == 0 && std::exchange(source_.missed_, false))
        source_.Notify([](DataLink& link) { link.DataSetChanged(); });
}

bool DataSource::NotedWhileHeld() {
    if (holds_ > 0)
        missed_ = true;
    return holds_ > 0;
}

// A move still pending is not told: the links that follow later only ever show where the record is now.
void DataSource::RecordMoved() {
    if (NotedWhileHeld())
        return;
    for (DataLink* link : std::vector<DataLink*>(links_))
        if (std::find(links_.begin(), links_.end(), link) != links_.end() &&
            std::find(later_.begin(), later_.end(), link) == later_.end())
            link->RecordMoved();
    if (!later_.empty()) {
        movePending_ = true;
        catchUp_.Start(0);
    }
}

void DataSource::RecordChanged(const dataset::Field* field) {
    if (NotedWhileHeld())
        return;
    Notify([field](DataLink& link) { link.RecordChanged(field); });
}

void DataSource::StateChanged() {
    if (NotedWhileHeld())
        return;
    Notify([](DataLink& link) { link.StateChanged(); });
}

void DataSource::DataSetChanged() {
    if (NotedWhileHeld())
        return;
    Notify([](DataLink& link) { link.DataSetChanged(); });
}

void DataSource::UpdateRecord() {
    // An editor throws here when its field refuses the text; that ends the round, and the error
    // reaches the dataset.
    Notify([](DataLink& link) { link.UpdateRecord(); });
}

void DataSource::DataSetDestroyed() {
    // Must come before Notify, whose CatchUp would otherwise tell the links of a move in a dataset
    // that is going away.
    movePending_ = false; // nothing left to show
    catchUp_.Stop();
    dataSet_ = nullptr;
    Notify([](DataLink& link) { link.ActiveChanged(); });
}

} // namespace winui::db
