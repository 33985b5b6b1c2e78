#pragma once

namespace dataset {

class Field;

// What data-aware controls follow. A DataSet calls its observers on the thread that changed it, after the
// change (UpdateRecord before it). Every handler has an empty default, so an observer takes only what it
// needs. An observer may add or remove observers from a handler; an exception thrown from UpdateRecord aborts
// the post or the ending that asked for it and reaches its caller, the others must not throw.
class DataSetObserver {
public:
    // The cursor now stands on another row (or on none), with nothing else changed.
    virtual void RecordMoved() {}
    // Values of the current record changed in place: the field named was written, or, for nullptr, the whole
    // record (a cancel restored it).
    virtual void RecordChanged(const Field* /*field*/) {}
    // State() changed (browse, edit, insert, inactive).
    virtual void StateChanged() {}
    // Rows changed in number, order or content: a post, an insert, a delete, a new index, a filter, a load, a
    // close. The current row may be another one too; re-read everything.
    virtual void DataSetChanged() {}
    // A post is about to happen: write the texts the user typed into the fields now (Field::SetText).
    virtual void UpdateRecord() {}
    // The DataSet is being destroyed: drop every reference to it.
    virtual void DataSetDestroyed() {}

protected:
    ~DataSetObserver() = default;
};

} // namespace dataset
