/*
 * Keeps a table of packed records in memory and shows it as numbered rows with one cursor. A
 * record lives in `store` under an id; `natural` lists the ids in stored order, sorted orders list
 * them by a field, and `visible` holds those that pass the filter and the quick search, so a row
 * number reaches a record through one of these lists. Edits gather in `buffer` and reach the store
 * through PostBuffer, which brings the lists and the cursor up to date with it. Methods that move
 * the cursor or reshape the rows first call EndRecord, which posts or cancels the edit under way,
 * and may throw. Observers are told of changed rows once the lists and the cursor agree again.
 */
#include "dataset/DataSet.h"
#include "dataset/CaseFold.h"
#include "dataset/DataFile.h"
#include "dataset/DataSetImpl.h"
#include "dataset/Record.h"
#include "dataset/SearchFold.h"
#include "platform/CountText.h"
#include "platform/DateTime.h"
#include "platform/Parallel.h"
#include "platform/Utf8.h"
#include <atomic>
#include <utility>

namespace dataset {

// A record's values as the filter reads them.
class DataSet::Impl::PackedValues : public FilterValues {
public:
    // Holds a reference and a bare pointer, so it must not outlive the record's place in the
    // store; PassesFilterText builds one for a single match.
    PackedValues(const Impl& impl, const char* record) : impl_(impl), record_(record) {}
    // A string comes back as a view into the packed record, without a copy. Any other type is
    // written out into `scratch`, so that view lasts only until `scratch` is next changed.
    std::string_view Text(int field, std::string& scratch) const override {
        const std::string_view raw = PackedValue(record_, field);
        if (impl_.fields[static_cast<std::size_t>(field)]->Type() == FieldType::String)
            return raw;
        scratch = impl_.RawText(field, raw);
        return scratch;
    }

private:
    const Impl& impl_;
    const char* record_;
};

// ---------------------------------------------------------------- Impl: rows

SortedOrder* DataSet::Impl::Order() const {
    // Goes through the index to its order, because several indexes can share one. Null means that
    // no index is chosen and the stored order applies.
    return current < 0 ? nullptr : orders[indexes[static_cast<std::size_t>(current)].order].get();
}

// The ids before any narrowing, ascending even under a descending index. The order must be built
// by then, which is why SetIndexName calls UseOrder before it sets `current`.
const IdList& DataSet::Impl::Base() const {
    const SortedOrder* order = Order();
    return order ? order->Ids() : natural;
}

// A descending index has no list of its own: the ascending one is read from its end. With 5 rows,
// row 1 is then position 5 - 1 - 1 = 3. The row is not checked here, so callers must pass one in
// range.
RecordId DataSet::Impl::IdAt(int row) const {
    const IdList& rows = Rows();
    const auto r = static_cast<std::size_t>(row);
    return rows[Reversed() ? rows.size() - 1 - r : r];
}

// Gives a usable row even for an id that is not shown, so that the cursor has somewhere to go:
// under an index the place the record would take, otherwise the cursor's present row. Callers that
// need the record itself must compare IdAt of the result, as RowOfKey does.
int DataSet::Impl::RowOf(RecordId id) const {
    const IdList& rows = Rows();
    const int n = static_cast<int>(rows.size());
    if (n == 0)
        return -1;
    int row;
    if (const SortedOrder* order = Order()) {
        const std::size_t at = order->LowerBound(rows, id);
        const bool found = at < rows.size() && rows[at] == id;
        // Reversed, with 5 rows and position 1: a record found there is row 5 - 1 - 1 = 3. If the
        // id is missing, the result is 5 - 1 = 4, the row that would follow it in descending
        // order.
        row = static_cast<int>(Reversed() ? rows.size() - at - (found ? 1 : 0) : at);
    } else {
        const std::size_t at = rows.Find(id);
        row = at != IdList::npos ? static_cast<int>(at) : cur;
    }
    // A missing id can give a place one past the end, which the clamp turns into the last row.
    return std::clamp(row, 0, n - 1);
}

// After a deletion the cursor keeps its row number and so lands on the record that followed; if
// the last row went, on the new last one. -1 stands for no record.
void DataSet::Impl::ClampCursor() {
    const int n = Count();
    cur = n == 0 ? -1 : std::clamp(cur, 0, n - 1);
}

// Observers hear nothing when the row stays the same, for example on First while already on row 0.
void DataSet::Impl::MoveCursor(int row) {
    if (row == cur)
        return;
    cur = row;
    Notify([](DataSetObserver& o) { o.RecordMoved(); });
}

// Walks from `row` by `step` (1 or -1) to the first record that passes the filter's text, whether
// or not the filter is switched on. A start outside the rows ends the loop at once, so callers may
// pass cur + 1 or cur - 1 unchecked. Without a match the cursor and both flags stay as they were.
bool DataSet::Impl::Find(int row, int step) {
    for (const int n = Count(); row >= 0 && row < n; row += step)
        if (PassesFilterText(IdAt(row))) {
            MoveCursor(row);
            bof = eof = false;
            return true;
        }
    return false;
}

// The new row exists only as `insertRow` and `buffer` until it is posted. `cur` is left alone, so
// Cancel returns to the record that was current before.
void DataSet::Impl::StartInsert(int row) {
    insertRow = row;
    // One empty value per field, since the buffer is indexed by field number.
    buffer.assign(fields.size(), {});
    modified = false;
    state = DataSetState::Insert;
    Notify([](DataSetObserver& o) { o.DataSetChanged(); });
    Notify([](DataSetObserver& o) { o.StateChanged(); });
}

// ---------------------------------------------------------------- Impl: values

std::string_view DataSet::Impl::CurrentRaw(int field) const {
    // During an edit the values come from the buffer, otherwise straight from the packed record.
    // The view is good only until that buffer or record changes.
    if (state == DataSetState::Edit || state == DataSetState::Insert)
        return buffer[static_cast<std::size_t>(field)];
    if (cur < 0)
        return {};
    return PackedValue(store.Get(IdAt(cur)), field);
}

std::string DataSet::Impl::RawText(int field, std::string_view raw) const {
    if (fields[static_cast<std::size_t>(field)]->Type() == FieldType::String)
        return std::string(raw);
    // A date-time without a value has no bytes to decode, so it becomes empty text.
    return raw.empty() ? std::string() : platform::DateTimeToText(DecodeDate(raw));
}

void DataSet::Impl::RequireEditing() const {
    if (state != DataSetState::Edit && state != DataSetState::Insert)
        throw EDataSetError("The table is not in edit or insert state");
}

// Setting the value a field already has does not mark the record as modified, so EndRecord can
// cancel such an edit instead of posting it. Changing a value and then changing it back does leave
// `modified` set.
void DataSet::Impl::SetRaw(int field, std::string raw) {
    RequireEditing();
    std::string& value = buffer[static_cast<std::size_t>(field)];
    if (value == raw)
        return;
    value = std::move(raw);
    modified = true;
    const Field* changed = fields[static_cast<std::size_t>(field)].get();
    Notify([changed](DataSetObserver& o) { o.RecordChanged(changed); });
}

// Does not look at `filterOn`: Find relies on this to step through matches while all records are
// shown. With no filter set, every record passes.
bool DataSet::Impl::PassesFilterText(RecordId id) const {
    return !filter || filter->Matches(PackedValues(*this, store.Get(id)));
}

// The filter is asked first, so a record it refuses is not put to the quick search.
bool DataSet::Impl::Passes(RecordId id) const {
    return (!filterOn || PassesFilterText(id)) && (!quick.Active() || MatchesSearch(quick, id));
}

// Sorts a record into one of two forms, once: texts that are all ASCII are searched where they
// lie, others through a folded copy in `foldedTexts`. It is const but fills these caches, and it
// may add to the shared map, so it must not run on several threads at once.
void DataSet::Impl::PrepareSearch(RecordId id) const {
    // Grows to the store's full number of slots in one go; records added later start out as
    // Unseen.
    if (searchForms.size() <= id)
        searchForms.resize(store.Slots(), SearchForm::Unseen);
    if (searchForms[id] != SearchForm::Unseen)
        return;
    const char* p = store.Get(id);
    if (TextsAreAscii(p)) {
        // An earlier version of the record may have needed a folded copy; now that its texts are
        // ASCII, that copy would only take up memory.
        foldedTexts.erase(id);
        searchForms[id] = SearchForm::InPlace;
        return;
    }
    std::string text;
    text.reserve(PackedSize(p, static_cast<int>(fields.size())));
    for (std::size_t f = 0; f < fields.size(); ++f) {
        const std::size_t length = LoadLe16(p);
        if (textFields[f]) {
            AppendSearchFold(text, std::string_view(p + 2, length));
            // Keeps neighbouring fields apart: without it "ab" followed by "cd" would be found by
            // a search for "bc".
            text += QuickSearch::kSeparator;
        }
        p += 2 + length;
    }
    text.shrink_to_fit();
    foldedTexts.insert_or_assign(id, std::move(text));
    // Set last, so that if memory runs out above, the record stays Unseen and is prepared again by
    // the next search.
    searchForms[id] = SearchForm::Folded;
}

bool DataSet::Impl::TextsAreAscii(const char* record) const {
    // One pass over the packed record: a 16-bit length before each value.
    for (std::size_t f = 0; f < fields.size(); ++f) {
        const std::size_t length = LoadLe16(record);
        if (textFields[f] && !IsAscii(std::string_view(record + 2, length)))
            return false;
        // A value takes its two length bytes plus its own bytes: "ab" followed by an empty value
        // is 2 + 2 + 2 + 0 = 6 bytes. Fields that are not text must be stepped over too, or the
        // next length would be read from the wrong place.
        record += 2 + length;
    }
    return true;
}

// Expects PrepareSearch, or the ASCII pass of FillPasses, to have classified the record: one still
// Unseen would be searched in place as if it were ASCII. It only reads the caches, which lets
// FillPasses call it from several slices at once.
bool DataSet::Impl::MatchesPrepared(const QuickSearch& search, RecordId id) const {
    if (searchForms[id] == SearchForm::Folded)
        return search.Matches(foldedTexts.find(id)->second);
    const char* record = store.Get(id);
    return search.MatchesInPlace(
        std::string_view(record, PackedSize(record, static_cast<int>(fields.size()))), textFields);
}

// Assigning fresh containers gives the memory back, where clear() could keep it.
void DataSet::Impl::ForgetSearchTexts() {
    searchForms = decltype(searchForms)();
    foldedTexts = decltype(foldedTexts)();
    // Marks the preparing as finished, so that PrepareQuickSearch does not at once fill the memory
    // again that was just given up.
    searchPrepared = natural.size();
}

// To be called when a record's values change or it goes. A folded copy may stay in the map, but it
// is not read while the form is Unseen, and PrepareSearch replaces or erases it.
void DataSet::Impl::ForgetSearchText(RecordId id) {
    if (id < searchForms.size())
        searchForms[id] = SearchForm::Unseen;
    // The saved steps hold which records passed before this change, so going back to one could
    // show a wrong row.
    quickTrail.clear();
}

// ---------------------------------------------------------------- Impl: operations

void DataSet::Impl::RequireActive() const {
    if (!active)
        throw EDataSetError("The table is not open");
}

// Builds the fields and puts the cursor on the first record. `natural` must be filled beforehand,
// as LoadFromFile does; after a Drop it is empty, which gives CreateDataSet a table with `cur` at
// -1 and both flags set.
void DataSet::Impl::Open(std::vector<FieldDef> fieldDefs) {
    fields.clear();
    fieldNames.clear();
    textFields.clear();
    for (std::size_t i = 0; i < fieldDefs.size(); ++i) {
        // The name and type are taken here because the definition is moved into the Field below.
        fieldNames.push_back(fieldDefs[i].name);
        textFields.push_back(fieldDefs[i].type == FieldType::String);
        fields.push_back(
            std::unique_ptr<Field>(new Field(self, std::move(fieldDefs[i]), static_cast<int>(i))));
    }
    active = true;
    state = DataSetState::Browse;
    cur = natural.empty() ? -1 : 0;
    bof = true;
    eof = natural.empty();
}

// Makes sure the order is built and counts it as the latest used. `recentOrders` runs from the
// longest unused to the latest, and is kept to `kKeptOrders` built orders, since each one holds an
// entry for every record.
void DataSet::Impl::UseOrder(std::size_t which) {
    SortedOrder& order = *orders[which];
    if (!order.Built()) {
        const auto forgetBut = [&](std::size_t keep) {
            while (recentOrders.size() > keep) {
                orders[recentOrders.front()]->Forget();
                recentOrders.erase(recentOrders.begin());
            }
        };
        // `orders.size()` is no valid position and stands for "no index shown".
        const std::size_t shown = Order() ? indexes[static_cast<std::size_t>(current)].order : orders.size();
        // Makes room for the one about to be built. The order on show was the last one used, so it
        // stands at the back of the list and is the last to go.
        forgetBut(kKeptOrders - 1);
        try {
            order.Build(store, natural);
        } catch (const std::bad_alloc&) {
            // Room made of every order but the one shown, which moves to the front to be kept, and of the texts
            // folded for the quick search, which a search folds again as it needs them.
            std::erase(recentOrders, shown);
            // The shown order was taken out of the list just above, so emptying the list does not
            // touch it. The rows on screen still depend on it if the second attempt fails too.
            forgetBut(0);
            if (shown < orders.size())
                recentOrders.push_back(shown);
            ForgetSearchTexts();
            try {
                order.Build(store, natural);
            } catch (const std::bad_alloc&) {
                // SetIndexName has not changed `current` at this point, so the table goes on
                // showing the index it had.
                throw EOutOfMemory("Not enough memory to sort " + platform::GroupedCount(natural.size()) +
                                   " records by " + fieldNames[static_cast<std::size_t>(order.FieldIndex())]);
            }
        }
    }
    // Taken out and put back at the end, so that an order already in the list becomes the latest
    // without being listed twice.
    std::erase(recentOrders, which);
    recentOrders.push_back(which);
}

// Returns to the closed state and discards an edit under way without posting it. The definitions,
// both code pages and the observers stay. Field objects are destroyed here, so references to them
// end. No observer is told: that is left to the caller, which may be about to open another table.
void DataSet::Impl::Drop() {
    active = false;
    state = DataSetState::Inactive;
    fields.clear();
    fieldNames.clear();
    store.Clear();
    natural.Clear();
    indexes.clear();
    // `indexes` and `recentOrders` hold positions in `orders`, so the three must be emptied
    // together.
    orders.clear();
    recentOrders.clear();
    current = -1;
    filterText.clear();
    filter.reset();
    filterOn = false;
    quick = {};
    filtered = false;
    passes = decltype(passes)();
    searchForms = decltype(searchForms)();
    foldedTexts = decltype(foldedTexts)();
    textFields.clear();
    searchPrepared = 0;
    quickTrail.clear();
    visible.Clear();
    cur = -1;
    bof = eof = true;
    buffer.clear();
    insertRow = -1;
    modified = false;
    changeCount = 0;
}

// Drops the buffer without a word to the observers. The callers tell them, as what has changed
// depends on whether the record was posted, cancelled or deleted.
void DataSet::Impl::LeaveEditing() {
    state = DataSetState::Browse;
    buffer.clear();
    insertRow = -1;
    modified = false;
}

// Takes the ids in the order of Base, so `visible` is sorted the same way and LowerBound can
// search it. `passes` goes by id and stays valid when the index changes; this list does not and
// must be rebuilt.
void DataSet::Impl::RebuildVisible() {
    std::vector<RecordId> ids;
    Base().ForEach([&](RecordId id) {
        if (passes[id])
            ids.push_back(id);
    });
    visible.Assign(ids);
}

// Writes one byte per store slot into `out`, 1 for a record that passes. When `narrowing`, `out`
// must come in with the answers of the wider search, and only the records that passed it are
// tested again. False means that `stop` ended the work: `out` is then half done and must be thrown
// away.
bool DataSet::Impl::FillPasses(std::vector<unsigned char>& out, const QuickSearch& search, bool narrowing,
                               const StopCheck& stop) const {
    constexpr std::size_t kStopLooks = 4096; // records between two looks at `stop`
    if (!narrowing)
        out.assign(store.Slots(), 0);
    if (!filterOn) {
        // The records are looked at by id, several slices at once; `stop` is asked on this thread, which
        // tells the others.
        std::atomic<bool> stopped{false};
        // Runs `each` over the records in parallel, so `each` may write only what belongs to its
        // own id. The result is false once stopped.
        const auto inSlices = [&](const auto& each) {
            platform::ForEachSlice(store.Slots(), platform::MemorySlices(), kStopLooks,
                                   [&](std::size_t slice, std::size_t first, std::size_t last) {
                                       for (std::size_t id = first; id < last && !stopped; ++id) {
                                           // Only the first slice asks, so `stop` is not called
                                           // from two threads at once. If that slice starts at 0,
                                           // it asks at ids 0, 4096, 8192 and so on. The slot of a
                                           // removed record gives null and is passed over.
                                           if (slice == 0 && stop && (id - first) % kStopLooks == 0 && stop())
                                               stopped = true;
                                           else if (store.Get(static_cast<RecordId>(id)))
                                               each(static_cast<RecordId>(id));
                                       }
                                   });
            return !stopped;
        };
        // Records not yet looked at: those of ASCII texts are marked in the slices (each its own byte), the
        // others' texts folded here.
        searchForms.resize(std::max(searchForms.size(), store.Slots()), SearchForm::Unseen);
        // First of three passes. `searchForms` was grown beforehand because resizing it while
        // slices write to it would move it under them.
        if (!inSlices([&](RecordId id) {
                if (searchForms[id] == SearchForm::Unseen && TextsAreAscii(store.Get(id)))
                    searchForms[id] = SearchForm::InPlace;
            }))
            return false;
        // Second pass, on one thread, because PrepareSearch adds to the shared map of folded
        // texts. Records the first pass marked as InPlace return from it at once.
        for (RecordId id = 0; id < store.Slots(); ++id) {
            if (stop && id % kStopLooks == kStopLooks - 1 && stop())
                return false;
            if (store.Get(id))
                PrepareSearch(id);
        }
        // Third pass: everything is prepared, so the slices only read the caches and each writes
        // its own bytes of `out`.
        return inSlices([&](RecordId id) {
            if (!narrowing || out[id])
                out[id] = MatchesPrepared(search, id);
        });
    }
    std::size_t seen = 0;
    bool stopped = false;
    // With the filter on, in the stored order, its text read first.
    natural.ForEach([&](RecordId id) {
        // ForEach has no way to break off, so once stopped the remaining records are merely passed
        // over.
        if (stopped || (stop && ++seen % kStopLooks == 0 && stop())) {
            stopped = true;
            return;
        }
        // A set byte already means that the filter accepted the record, so narrowing does not
        // evaluate the filter again.
        if (narrowing)
            out[id] = out[id] && MatchesSearch(search, id);
        else
            out[id] = PassesFilterText(id) && (!search.Active() || MatchesSearch(search, id));
    });
    return !stopped;
}

// Finds the rows for `next` in the cheapest of three ways: narrowing the rows on show, taking back
// a saved step of the trail, or testing every record. False means stopped, with the shown rows,
// the search and the trail as they were.
bool DataSet::Impl::SearchQuickly(QuickSearch next, const StopCheck& stop) {
    // Narrowing skips records that failed the last search, which is right only if they must fail
    // the next one too: a text without "ab" cannot have "abc". It also needs `passes` to be
    // filled, hence `filtered`.
    const bool narrowing = filtered && quick.Active() && quick.Contains(next);
    // Two searches that contain each other are taken as the same. The trail is looked through from
    // its latest step.
    const auto known = narrowing ? quickTrail.rend()
                                 : std::find_if(quickTrail.rbegin(), quickTrail.rend(), [&](const QuickStep& step) {
                                       return step.search.Contains(next) && next.Contains(step.search);
                                   });
    // The rows are found apart from what is shown, which changes only once they are all found.
    std::vector<unsigned char> found;
    // A copy, not a move: the present answers are still on show if the search is stopped, and go
    // into the trail if it is not.
    if (narrowing)
        found = passes;
    // With neither a filter nor a search there is nothing to test: `found` stays empty and
    // ShowNarrowed goes back to showing every record.
    if (known == quickTrail.rend() && (filterOn || next.Active()) && !FillPasses(found, next, narrowing, stop))
        return false;
    if (narrowing) {
        // A bounded trail: a search typed longer than this is taken back the slow way.
        if (quickTrail.size() == kQuickTrailSteps)
            quickTrail.erase(quickTrail.begin());
        quickTrail.push_back({std::move(quick), std::move(passes)});
    } else if (known != quickTrail.rend()) {
        // Moved out before the step is erased. The step itself goes too, since it becomes the
        // current search: with a trail of "a", "ab", "abc", going back to "ab" leaves only "a".
        found = std::move(known->passes);
        quickTrail.erase(std::prev(known.base()), quickTrail.end());
    } else {
        // The new search does not follow from the earlier ones, so their steps no longer lead up
        // to it.
        quickTrail.clear();
    }
    quick = std::move(next);
    passes = std::move(found);
    ShowNarrowed();
    return true;
}

// Tests all records afresh for the present filter and quick search. The empty `stop` cannot end it
// early, so the result needs no check.
void DataSet::Impl::Refilter() {
    FillPasses(passes, quick, false, {});
}

// Brings the shown rows in line with `filterOn`, `quick` and `passes`, which the caller must have
// set. The cursor goes to the first row, whatever record it was on.
void DataSet::Impl::ShowNarrowed() {
    filtered = filterOn || quick.Active();
    if (filtered) {
        RebuildVisible();
    } else {
        passes = decltype(passes)();
        visible.Clear();
    }
    cur = Count() > 0 ? 0 : -1;
    bof = true;
    eof = cur < 0;
    Notify([](DataSetObserver& o) { o.DataSetChanged(); });
}

// Under an index `visible` is sorted, so the place is found by binary search, and this must run
// while the order still files the record under its old value. An id that is not in the list is
// left at that.
void DataSet::Impl::RemoveFromVisible(RecordId id) {
    const SortedOrder* order = Order();
    const std::size_t at = order ? order->LowerBound(visible, id) : visible.Find(id);
    if (at < visible.size() && visible[at] == id)
        visible.Erase(at);
}

// Writes the buffer to the store as a new or a changed record and moves it to its place in every
// list. The checks and the packing come before the first change, so a missing value throws with
// the edit still open and the table untouched.
void DataSet::Impl::PostBuffer() {
    for (const auto& f : fields)
        if (f->Required() && buffer[static_cast<std::size_t>(f->Index())].empty())
            throw EDataSetError("Field '" + f->Name() + "' must have a value");
    auto packed = PackRecord(buffer);
    SortedOrder* order = Order();
    const bool inserting = state == DataSetState::Insert;
    // Without an index a new record keeps the place it was inserted at: before `next`, or at the end.
    const bool before = inserting && !order && insertRow < Count();
    // Read before anything is inserted, while `insertRow` still points at it. An id is needed
    // rather than a row, because under a filter the same record stands at different places in
    // `natural` and `visible`.
    const RecordId next = before ? IdAt(insertRow) : 0;
    RecordId id;
    if (inserting) {
        id = store.Add(std::move(packed));
        // Under an index the new record goes to the end of the stored order, as its sorted place
        // says nothing about where it belongs there.
        natural.Insert(before ? natural.Find(next) : natural.size(), id);
        for (const auto& o : orders)
            if (o->Built())
                o->Insert(store, id);
    } else {
        id = editId;
        // Points into the store, so it is good only until Replace below.
        const char* old = store.Get(id);
        // Orders whose own field did not change keep the record where it is and are not touched.
        std::vector<SortedOrder*> moved;
        for (const auto& o : orders)
            if (o->Built() &&
                PackedValue(old, o->FieldIndex()) != buffer[static_cast<std::size_t>(o->FieldIndex())])
                moved.push_back(o.get());
        if (filtered && order && passes[id])
            RemoveFromVisible(id);
        // The record leaves the lists while the store still has its old value and comes back once
        // the new one is in, so that no order is searched with a record filed under the wrong
        // value.
        for (SortedOrder* o : moved)
            o->Erase(id);
        store.Replace(id, std::move(packed));
        for (SortedOrder* o : moved)
            o->Insert(store, id);
    }
    // Must come before Passes below, which would otherwise judge the record by its old texts.
    ForgetSearchText(id);
    if (filtered) {
        // Only the posted record's row changes; an edited one was visible, as only visible rows are edited.
        passes.resize(store.Slots());
        passes[id] = Passes(id);
        if (order) {
            // The record was taken out of `visible` above, so it is put in at its new place even
            // if the sorted value is the same.
            if (passes[id])
                visible.Insert(order->LowerBound(visible, id), id);
        } else if (inserting) {
            if (passes[id])
                visible.Insert(before ? visible.Find(next) : visible.size(), id);
        } else if (!passes[id]) {
            // Without an index an edited record that still passes keeps its row, so there is work
            // only when it no longer passes.
            RemoveFromVisible(id);
        }
    }
    ++changeCount;
    LeaveEditing();
    // If the filter or the search hides the record, RowOf gives a nearby row instead.
    cur = RowOf(id);
    bof = eof = cur < 0;
}

// ---------------------------------------------------------------- DataSet

DataSet::DataSet() : impl_(std::make_unique<Impl>(*this)) {}

DataSet::~DataSet() {
    // Sent while `impl_` still exists, so that observers can let go of their pointers.
    impl_->Notify([](DataSetObserver& o) { o.DataSetDestroyed(); });
}

// Only collects the definition: CreateDataSet checks and uses the list, and an open table does not
// change. LoadFromFile replaces the list with the file's.
void DataSet::AddFieldDef(const FieldDef& def) {
    impl_->defs.push_back(def);
}

void DataSet::ClearFieldDefs() {
    impl_->defs.clear();
}

void DataSet::CreateDataSet() {
    // Checked before Drop, so bad definitions leave the table that is open as it was.
    CheckFieldDefs(impl_->defs);
    impl_->Drop();
    impl_->fileCodePage = impl_->codePage;
    // Passes a copy, so the definitions remain for another CreateDataSet.
    impl_->Open(impl_->defs);
    impl_->Notify([](DataSetObserver& o) { o.DataSetChanged(); });
    impl_->Notify([](DataSetObserver& o) { o.StateChanged(); });
}

// The old table is dropped before the file is read, so the two need not fit in memory together.
// The price is that a failed load leaves the table closed.
void DataSet::LoadFromFile(const std::string& path) {
    Impl& d = *impl_;
    const bool wasActive = d.active;
    d.Drop();
    try {
        TableImage image = ReadTable(path);
        d.codePage = image.codePage;
        d.fileCodePage = image.fileCodePage;
        d.defs = image.fields;
        std::vector<RecordId> ids(image.records.size());
        // Record i of the file gets id i.
        for (std::size_t i = 0; i < ids.size(); ++i)
            ids[i] = static_cast<RecordId>(i);
        d.natural.Assign(ids);
        // The blocks go along with the records, because the records point into them.
        d.store.Reset(std::move(image.blocks), std::move(image.records));
        d.Open(std::move(image.fields));
    } catch (...) {
        // Clears whatever had been filled in before the failure.
        d.Drop();
        // Observers that knew an open table must learn that it is gone; if it was closed before,
        // nothing has changed for them.
        if (wasActive) {
            d.Notify([](DataSetObserver& o) { o.DataSetChanged(); });
            d.Notify([](DataSetObserver& o) { o.StateChanged(); });
        }
        throw;
    }
    d.Notify([](DataSetObserver& o) { o.DataSetChanged(); });
    d.Notify([](DataSetObserver& o) { o.StateChanged(); });
}

void DataSet::SaveToFile(const std::string& path, int backups) {
    Impl& d = *impl_;
    d.RequireActive();
    // Puts a pending edit into the file, and throws before anything is written if that edit cannot
    // be posted.
    EndRecord();
    std::vector<FieldDef> defs;
    for (const auto& f : d.fields)
        defs.push_back(f->Def());
    // Goes through `natural`, so all records are written in stored order, whatever index, filter
    // or search is in force. They are handed over one at a time from the store.
    WriteTable(path, d.codePage, defs,
               {d.natural.size(),
                [&](const std::function<void(const char*)>& visit) {
                    d.natural.ForEach([&](RecordId id) { visit(d.store.Get(id)); });
                }},
               backups);
    // Reached only when the write succeeded, as WriteTable raises on failure. The change count is
    // not reset here; MergeChangeLog does that.
    d.fileCodePage = d.codePage;
}

// Discards an edit under way. On a closed table it does nothing and tells no one.
void DataSet::Close() {
    if (!impl_->active)
        return;
    impl_->Drop();
    impl_->Notify([](DataSetObserver& o) { o.DataSetChanged(); });
    impl_->Notify([](DataSetObserver& o) { o.StateChanged(); });
}

bool DataSet::Active() const {
    return impl_->active;
}

int DataSet::CodePage() const {
    return impl_->codePage;
}

int DataSet::FileCodePage() const {
    return impl_->fileCodePage;
}

// Only for a closed table: the texts and the fold tables of its indexes depend on the code page,
// and nothing here converts them.
void DataSet::SetCodePage(int codePage) {
    if (impl_->active)
        throw EDataSetError("The code page of an open table cannot change");
    if (codePage < 1 || codePage > 65535)
        throw EDataSetError("Code page " + std::to_string(codePage) + " is out of range");
    impl_->codePage = codePage;
}

// ---------------------------------------------------------------- fields

int DataSet::FieldCount() const {
    return static_cast<int>(impl_->fields.size());
}

Field& DataSet::Fields(int index) {
    // The cast is sound because this overload runs only on a table that is not const.
    return const_cast<Field&>(std::as_const(*this).Fields(index));
}

const Field& DataSet::Fields(int index) const {
    if (index < 0 || index >= FieldCount())
        throw EDataSetError("Field number " + std::to_string(index) + " is out of range");
    return *impl_->fields[static_cast<std::size_t>(index)];
}

// Returns null for an unknown name, where FieldByName throws.
Field* DataSet::FindField(std::string_view name) {
    for (const auto& f : impl_->fields)
        if (SameName(f->Name(), name))
            return f.get();
    return nullptr;
}

Field& DataSet::FieldByName(std::string_view name) {
    if (Field* f = FindField(name))
        return *f;
    throw EDataSetError("Field '" + std::string(name) + "' not found");
}

std::vector<std::string> DataSet::FieldNames() const {
    return impl_->fieldNames;
}

// ---------------------------------------------------------------- rows and the cursor

int DataSet::RecordCount() const {
    return impl_->active ? impl_->Count() : 0;
}

int DataSet::RowCount() const {
    // An insert under way adds one row that is not yet a record, so loops over rows to draw use
    // this and loops over records use RecordCount.
    return RecordCount() + (impl_->state == DataSetState::Insert ? 1 : 0);
}

int DataSet::CurrentRow() const {
    return impl_->state == DataSetState::Insert ? impl_->insertRow : impl_->cur;
}

int DataSet::InsertRow() const {
    return impl_->state == DataSetState::Insert ? impl_->insertRow : -1;
}

// Rows count the one being inserted. With 5 records and `insertRow` 2 there are 6 rows: 0 and 1
// are records 0 and 1, row 2 is the buffer, and rows 3 to 5 are records 2 to 4.
std::string DataSet::RowText(int row, int field) const {
    const Impl& d = *impl_;
    if (row < 0 || row >= RowCount())
        throw EDataSetError("Row " + std::to_string(row) + " is out of range");
    // Called only for its range check, which throws on a bad field number.
    Fields(field);
    if (d.state == DataSetState::Insert) {
        if (row == d.insertRow)
            return d.RawText(field, d.buffer[static_cast<std::size_t>(field)]);
        if (row > d.insertRow)
            --row;
    } else if (d.state == DataSetState::Edit && row == d.cur) {
        return d.RawText(field, d.buffer[static_cast<std::size_t>(field)]);
    }
    return d.RawText(field, PackedValue(d.store.Get(d.IdAt(row)), field));
}

// Gives views of the raw values without copying: unlike in RowText, a date-time stays in its
// packed form. The views last only until the record or the buffer changes.
void DataSet::RowValues(int row, std::vector<std::string_view>& values) const {
    const Impl& d = *impl_;
    if (row < 0 || row >= RowCount())
        throw EDataSetError("Row " + std::to_string(row) + " is out of range");
    values.resize(d.fields.size());
    const bool buffered = (d.state == DataSetState::Insert && row == d.insertRow) ||
                          (d.state == DataSetState::Edit && row == d.cur);
    if (buffered) {
        std::copy(d.buffer.begin(), d.buffer.end(), values.begin());
        return;
    }
    if (d.state == DataSetState::Insert && row > d.insertRow)
        --row;
    const char* p = d.store.Get(d.IdAt(row));
    // One walk through the record for all fields, instead of a search from its start for each.
    for (std::string_view& value : values) {
        const unsigned n = LoadLe16(p);
        value = {p + 2, n};
        p += 2 + n;
    }
}

// Finds the first row at or after `from` whose value begins with `prefix`, ignoring case, and goes
// on from the top if there is none. It looks in the field of the current index, or in field 0
// without one. The cursor does not move, and -1 means no match.
int DataSet::FindPrefix(std::string_view prefix, int from) const {
    const Impl& d = *impl_;
    const int n = RecordCount();
    if (n == 0)
        return -1;
    from = from < 0 || from >= n ? 0 : from;
    const FoldTable& fold = SearchFoldTableFor(d.codePage);
    const SortedOrder* order = d.Order();
    const int field = order ? order->FieldIndex() : 0;
    if (order && d.fields[static_cast<std::size_t>(field)]->Type() == FieldType::String) {
        // The places that match, as rows: the lowest row from `from` on, else the lowest of all.
        int after = -1, lowest = -1;
        for (const auto& [first, last] : order->PrefixRanges(d.Rows(), prefix, fold)) {
            int low = static_cast<int>(first), high = static_cast<int>(last) - 1;
            // Under a descending index the ends trade places: with 10 rows, positions 2 to 4 are
            // rows 9 - 4 = 5 to 9 - 2 = 7. The pair is worked out in full before either variable
            // is assigned.
            if (d.Reversed())
                std::tie(low, high) = std::pair(n - 1 - high, n - 1 - low);
            if (lowest < 0 || low < lowest)
                lowest = low;
            // A range that reaches `from` counts from there on: rows 2 to 4 with `from` 3 give 3.
            // With `from` 5 the range lies behind, and `lowest` gives 2.
            if (high >= from && (after < 0 || std::max(low, from) < after))
                after = std::max(low, from);
        }
        return after >= 0 ? after : lowest;
    }
    // UTF-8 texts fold as the quick search folds them; a single-byte code page's byte by byte.
    const bool utf8 = d.codePage == platform::kUtf8CodePage;
    const std::string foldedPrefix = utf8 ? SearchFold(prefix) : std::string();
    // For UTF-8 only the head of the text is folded, 4 * 3 + 16 = 28 bytes for a 3-byte prefix, so
    // long texts cost no more than short ones.
    const auto begins = [&](std::string_view text) {
        if (utf8)
            return SearchFold(text.substr(0, 4 * prefix.size() + 16)).starts_with(foldedPrefix);
        if (text.size() < prefix.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (fold[static_cast<unsigned char>(text[i])] != fold[static_cast<unsigned char>(prefix[i])])
                return false;
        return true;
    };
    // Looks at each row once, wrapping at the end: with 5 rows and `from` 3 the order is 3, 4, 0,
    // 1, 2. A date-time is compared as the text it is shown as.
    for (int i = 0; i < n; ++i) {
        const int row = (from + i) % n;
        const std::string_view raw = PackedValue(d.store.Get(d.IdAt(row)), field);
        if (d.fields[static_cast<std::size_t>(field)]->Type() == FieldType::String ? begins(raw)
                                                                                    : begins(d.RawText(field, raw)))
            return row;
    }
    return -1;
}

void DataSet::First() {
    impl_->RequireActive();
    EndRecord();
    const int n = impl_->Count();
    impl_->MoveCursor(n > 0 ? 0 : -1);
    impl_->bof = true;
    impl_->eof = n == 0;
}

void DataSet::Last() {
    impl_->RequireActive();
    EndRecord();
    // Counted after EndRecord, which can add, move or hide a row. In an empty table n - 1 is -1,
    // the value for no record.
    const int n = impl_->Count();
    impl_->MoveCursor(n - 1);
    impl_->bof = n == 0;
    impl_->eof = true;
}

// `eof` is set only by trying to step past the last row, and the cursor then stays on that row. A
// loop that runs until Eof therefore still gets to handle the last record.
void DataSet::Next() {
    impl_->RequireActive();
    EndRecord();
    Impl& d = *impl_;
    const int n = d.Count();
    d.bof = n == 0;
    if (d.cur + 1 < n) {
        d.eof = false;
        d.MoveCursor(d.cur + 1);
    } else {
        d.eof = true;
    }
}

// The mirror of Next: `bof` is set by trying to step before the first row.
void DataSet::Prior() {
    impl_->RequireActive();
    EndRecord();
    Impl& d = *impl_;
    d.eof = d.Count() == 0;
    if (d.cur > 0) {
        d.bof = false;
        d.MoveCursor(d.cur - 1);
    } else {
        d.bof = true;
    }
}

// A row out of range goes to the nearest one. Both flags are cleared even on the first or last
// row, as no step went beyond it.
void DataSet::MoveTo(int row) {
    impl_->RequireActive();
    EndRecord();
    Impl& d = *impl_;
    const int n = d.Count();
    d.MoveCursor(n == 0 ? -1 : std::clamp(row, 0, n - 1));
    d.bof = d.eof = n == 0;
}

bool DataSet::Bof() const {
    return impl_->bof;
}

bool DataSet::Eof() const {
    return impl_->eof;
}

// ---------------------------------------------------------------- states and editing

DataSetState DataSet::State() const {
    return impl_->state;
}

bool DataSet::Modified() const {
    return impl_->modified;
}

// Without an index the posted record takes the current row and pushes that record down. In an
// empty table `cur` is -1, and the row is 0.
void DataSet::Insert() {
    impl_->RequireActive();
    EndRecord();
    impl_->StartInsert(std::max(impl_->cur, 0));
}

// `insertRow` equal to the count tells PostBuffer to put the record at the end.
void DataSet::Append() {
    impl_->RequireActive();
    EndRecord();
    impl_->StartInsert(impl_->Count());
}

void DataSet::Edit() {
    Impl& d = *impl_;
    d.RequireActive();
    if (d.state != DataSetState::Browse)
        return;
    // There is no record to edit, so editing an empty table starts a new one.
    if (d.Count() == 0) {
        Insert();
        return;
    }
    // The id is remembered because the buffer belongs to this record, and PostBuffer writes back
    // to it.
    d.editId = d.IdAt(d.cur);
    d.buffer = UnpackRecord(d.store.Get(d.editId), FieldCount());
    d.modified = false;
    d.state = DataSetState::Edit;
    d.Notify([](DataSetObserver& o) { o.StateChanged(); });
}

// Posts even when nothing was modified, unlike EndRecord. If PostBuffer throws, the edit stays
// open and neither of the last two notices is sent.
void DataSet::Post() {
    Impl& d = *impl_;
    d.RequireEditing();
    // Lets observers put what they still hold into the buffer before it is checked and packed.
    d.Notify([](DataSetObserver& o) { o.UpdateRecord(); });
    d.PostBuffer();
    d.Notify([](DataSetObserver& o) { o.DataSetChanged(); });
    d.Notify([](DataSetObserver& o) { o.StateChanged(); });
}

// Does nothing outside an edit. Cancelling an insert takes a row away, so all rows are announced
// as changed; cancelling an edit only restores the values of one, with null standing for every
// field.
void DataSet::Cancel() {
    Impl& d = *impl_;
    const DataSetState was = d.state;
    if (was != DataSetState::Edit && was != DataSetState::Insert)
        return;
    d.LeaveEditing();
    if (was == DataSetState::Insert)
        d.Notify([](DataSetObserver& o) { o.DataSetChanged(); });
    else
        d.Notify([](DataSetObserver& o) { o.RecordChanged(nullptr); });
    d.Notify([](DataSetObserver& o) { o.StateChanged(); });
}

void DataSet::Delete() {
    Impl& d = *impl_;
    d.RequireActive();
    // The row being inserted is not in the store yet, so deleting it is the same as cancelling.
    if (d.state == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (d.Count() == 0)
        throw EDataSetError("Cannot delete a record from an empty table");
    const bool wasEditing = d.state == DataSetState::Edit;
    d.LeaveEditing();
    const RecordId id = d.IdAt(d.cur);
    d.ForgetSearchText(id);
    // `visible` goes first, while the order can still place the record; the store goes last, after
    // every list has let go of the id.
    if (d.filtered) {
        d.RemoveFromVisible(id);
        d.passes[id] = 0;
    }
    for (const auto& o : d.orders)
        if (o->Built())
            o->Erase(id);
    d.natural.Erase(d.natural.Find(id));
    d.store.Remove(id);
    ++d.changeCount;
    d.ClampCursor();
    d.bof = d.eof = d.cur < 0;
    d.Notify([](DataSetObserver& o) { o.DataSetChanged(); });
    if (wasEditing)
        d.Notify([](DataSetObserver& o) { o.StateChanged(); });
}

// Settles an edit before something else happens to the rows: a modified record is posted, an
// untouched one cancelled, so an insert left blank adds no record. If posting throws, the caller's
// own action does not take place.
void DataSet::EndRecord() {
    Impl& d = *impl_;
    if (d.state != DataSetState::Edit && d.state != DataSetState::Insert)
        return;
    // Must come before `modified` is read, since an observer may only now write a value to the
    // buffer.
    d.Notify([](DataSetObserver& o) { o.UpdateRecord(); });
    if (!d.modified) {
        Cancel();
        return;
    }
    d.PostBuffer();
    d.Notify([](DataSetObserver& o) { o.DataSetChanged(); });
    d.Notify([](DataSetObserver& o) { o.StateChanged(); });
}

// Adds records that are already packed, with one value for each field in order; the lengths inside
// them are followed without a check. All are examined before the first is stored, so a refused one
// means that none is added. Observers are told once, at the end.
void DataSet::AppendRecords(std::vector<std::unique_ptr<char[]>> records) {
    Impl& d = *impl_;
    d.RequireActive();
    EndRecord();
    if (records.empty())
        return;
    const int fieldCount = FieldCount();
    for (std::unique_ptr<char[]>& record : records) {
        bool fits = true;
        const char* p = record.get();
        for (const auto& f : d.fields) {
            const std::string_view value(p + 2, LoadLe16(p));
            p += 2 + value.size();
            if (f->Required() && value.empty())
                throw EDataSetError("Field '" + f->Name() + "' must have a value");
            if (f->Type() == FieldType::DateTime) {
                // A date-time is either empty or exactly `kDateBytes` long; the length is tested
                // first because DecodeDate reads those bytes.
                if (!value.empty() && (value.size() != kDateBytes || !DateInRange(DecodeDate(value))))
                    throw EDataSetError("The date-time of field '" + f->Name() + "' is out of range");
                continue;
            }
            fits = fits && f->TextFits(value);
        }
        if (fits)
            continue;
        // Rare: a value that SetText would have cut or mended.
        std::vector<std::string> values = UnpackRecord(record.get(), fieldCount);
        for (const auto& f : d.fields)
            if (f->Type() == FieldType::String)
                f->FitText(values[static_cast<std::size_t>(f->Index())]);
        record = PackRecord(values);
    }
    const SortedOrder* order = d.Order();
    d.store.Reserve(records.size());
    // Ends up as the id of the last record added, where the cursor then goes.
    RecordId id = 0;
    for (std::unique_ptr<char[]>& record : records) {
        id = d.store.Add(std::move(record));
        d.natural.Insert(d.natural.size(), id);
        for (const auto& o : d.orders)
            if (o->Built())
                o->Insert(d.store, id);
        if (d.filtered) {
            // The new id may lie past the end of `passes`, so it grows before the byte is written.
            d.passes.resize(d.store.Slots());
            d.passes[id] = d.Passes(id);
            if (d.passes[id])
                d.visible.Insert(order ? order->LowerBound(d.visible, id) : d.visible.size(), id);
        }
        ++d.changeCount;
    }
    // The saved steps know nothing of the new records.
    d.quickTrail.clear();
    d.cur = d.RowOf(id);
    d.bof = d.eof = d.cur < 0;
    d.Notify([](DataSetObserver& o) { o.DataSetChanged(); });
}

// ---------------------------------------------------------------- indexes

void DataSet::AddIndex(const std::string& name, std::string_view fieldName, IndexOptions options) {
    Impl& d = *impl_;
    if (!d.active)
        throw EDataSetError("Index '" + name + "' cannot be added to a closed table");
    EndRecord();
    if (name.empty())
        throw EDataSetError("An index needs a name");
    for (const Impl::Index& index : d.indexes)
        if (SameName(index.name, name))
            throw EDataSetError("Duplicate index name '" + name + "'");
    const Field& field = FieldByName(fieldName);
    const FoldTable* fold = options.caseInsensitive ? &FoldTableFor(d.codePage) : nullptr;
    // Looks for an order with the same field and case rule. An ascending and a descending index on
    // one field share it, since the direction is applied when rows are read.
    std::size_t order = 0;
    while (order < d.orders.size() && (d.orders[order]->FieldIndex() != field.Index() ||
                                       d.orders[order]->CaseInsensitive() != options.caseInsensitive))
        ++order;
    // The new order is left unbuilt: UseOrder sorts it when the index is first chosen.
    if (order == d.orders.size())
        d.orders.push_back(std::make_unique<SortedOrder>(field.Index(), field.Type(), fold,
                                                         options.caseInsensitive && d.codePage == platform::kUtf8CodePage));
    d.indexes.push_back({name, order, options.descending});
}

std::vector<std::string> DataSet::IndexNames() const {
    std::vector<std::string> names;
    for (const Impl::Index& index : impl_->indexes)
        names.push_back(index.name);
    return names;
}

// Returns a reference, so with no index chosen it needs a lasting string to refer to.
const std::string& DataSet::IndexName() const {
    const Impl& d = *impl_;
    return d.current < 0 ? d.noIndexName : d.indexes[static_cast<std::size_t>(d.current)].name;
}

// An empty name goes back to the stored order; AddIndex refuses empty names, so it cannot be an
// index. The current record stays current, on whatever row it now has.
void DataSet::SetIndexName(const std::string& name) {
    Impl& d = *impl_;
    d.RequireActive();
    EndRecord();
    int found = -1;
    for (std::size_t i = 0; i < d.indexes.size() && found < 0; ++i)
        if (SameName(d.indexes[i].name, name))
            found = static_cast<int>(i);
    if (found < 0 && !name.empty())
        throw EDataSetError("Index '" + name + "' not found");
    // Done before any change, because the sort can run out of memory.
    if (found >= 0)
        d.UseOrder(d.indexes[static_cast<std::size_t>(found)].order);
    const bool hadRecord = d.cur >= 0;
    // Taken under the old index: once `current` changes, the same row number means another record.
    const RecordId keep = hadRecord ? d.IdAt(d.cur) : 0;
    d.current = found;
    // Must come before RowOf, which searches `visible` on the assumption that it is sorted by the
    // new index.
    if (d.filtered)
        d.RebuildVisible();
    d.cur = hadRecord ? d.RowOf(keep) : -1;
    d.bof = d.eof = d.cur < 0;
    d.Notify([](DataSetObserver& o) { o.DataSetChanged(); });
}

// ---------------------------------------------------------------- filter

void DataSet::SetFilter(const std::string& text) {
    Impl& d = *impl_;
    // Parsed first, so a faulty text throws and leaves the old filter in force.
    FilterExpr parsed(text, d.fieldNames);
    // A pending edit is posted while the old filter still applies. With the filter off no rows
    // change, so the edit can stay open.
    if (d.filterOn)
        EndRecord();
    d.filterText = text;
    d.filter.emplace(std::move(parsed));
    if (d.filterOn)
        SetFiltered(true);
}

const std::string& DataSet::Filter() const {
    return impl_->filterText;
}

// Works everything out again even if `on` is no change, which SetFilter relies on to apply a new
// text.
void DataSet::SetFiltered(bool on) {
    Impl& d = *impl_;
    d.RequireActive();
    EndRecord();
    d.filterOn = on;
    // The saved steps were found under the other filter setting.
    d.quickTrail.clear();
    if (on || d.quick.Active())
        d.Refilter();
    d.ShowNarrowed();
}

bool DataSet::Filtered() const {
    return impl_->filterOn;
}

// Returns false if `stop` ended the search, with the rows still those of the previous search. A
// pending edit has been settled by then either way.
bool DataSet::SetQuickSearch(const std::string& text, const StopCheck& stop) {
    Impl& d = *impl_;
    d.RequireActive();
    EndRecord();
    QuickSearch next;
    next.SetText(text);
    try {
        return d.SearchQuickly(std::move(next), stop);
    } catch (const std::bad_alloc&) {
        // The folded texts are what grows; giving them back leaves the table as it was, every row shown.
        d.quickTrail = decltype(d.quickTrail)();
        // Cleared before Refilter, so that it tests the filter alone and folds no texts.
        d.quick = {};
        d.ForgetSearchTexts();
        if (d.filterOn)
            d.Refilter();
        d.ShowNarrowed();
        throw EOutOfMemory("Not enough memory to search " + platform::GroupedCount(d.natural.size()) + " records");
    }
}

const std::string& DataSet::QuickSearchText() const {
    return impl_->quick.Text();
}

// Prepares up to `count` more records for searching, so that it can be called in small portions,
// and returns true while some are left. With 2500 records and a count of 1000 the calls return
// true, true, false. Records it misses are prepared by the search itself.
bool DataSet::PrepareQuickSearch(std::size_t count) {
    Impl& d = *impl_;
    if (!d.active)
        return false;
    const std::size_t end = std::min(d.natural.size(), d.searchPrepared + count);
    try {
        for (; d.searchPrepared < end; ++d.searchPrepared)
            d.PrepareSearch(d.natural[d.searchPrepared]);
    } catch (const std::bad_alloc&) {
        // Ahead of time only: a search folds what it needs, and says so when that cannot fit.
        d.searchPrepared = d.natural.size();
        return false;
    }
    return d.searchPrepared < d.natural.size();
}

bool DataSet::FindFirst() {
    impl_->RequireActive();
    EndRecord();
    return impl_->Find(0, 1);
}

bool DataSet::FindLast() {
    impl_->RequireActive();
    EndRecord();
    return impl_->Find(impl_->Count() - 1, -1);
}

// In contrast to Next, this looks for a record that matches the filter's text and leaves the
// cursor alone if there is none.
bool DataSet::FindNext() {
    impl_->RequireActive();
    EndRecord();
    return impl_->Find(impl_->cur + 1, 1);
}

bool DataSet::FindPrior() {
    impl_->RequireActive();
    EndRecord();
    return impl_->Find(impl_->cur - 1, -1);
}

// ---------------------------------------------------------------- records by key

DataSet::RecordKey DataSet::KeyOfRow(int row) const {
    // The key is the record's id, so it still names the same record after sorting or filtering has
    // changed its row.
    const Impl& d = *impl_;
    d.RequireActive();
    if (row < 0 || row >= d.Count())
        throw EDataSetError("Row " + std::to_string(row) + " out of range");
    return d.IdAt(row);
}

// Gives -1 for a deleted record and for one that the filter or the search hides.
int DataSet::RowOfKey(RecordKey key) const {
    const Impl& d = *impl_;
    if (!d.active || key >= d.store.Slots() || !d.store.Get(key))
        return -1;
    const int row = d.RowOf(key);
    // RowOf offers a nearby row for a hidden record, so the row counts only if it really holds
    // this key.
    return row >= 0 && row < d.Count() && d.IdAt(row) == key ? row : -1;
}

void DataSet::MarkRecords() {
    impl_->RequireActive();
    // A pending edit is settled first, so that it belongs to the state before the mark.
    EndRecord();
    impl_->store.Mark();
}

bool DataSet::RecordsMarked() const {
    return impl_->active && impl_->store.Marked();
}

std::vector<DataSet::MarkedChange> DataSet::ChangesSinceMark() const {
    const Impl& d = *impl_;
    std::vector<MarkedChange> changes;
    if (!RecordsMarked())
        return changes;
    // The last member tells whether the record still exists: it is false for one deleted since the
    // mark. Without a mark the list is empty.
    for (const auto& [id, before] : d.store.ChangedSinceMark())
        changes.push_back({id, before, d.store.Get(id) != nullptr});
    return changes;
}

// ---------------------------------------------------------------- change log

int DataSet::ChangeCount() const {
    // Counts posts, deletions and appended records rather than distinct records: one record posted
    // twice counts as 2.
    return impl_->active ? impl_->changeCount : 0;
}

void DataSet::MergeChangeLog() {
    if (!impl_->active)
        return;
    // Comes before the reset, because posting a pending edit raises the count.
    EndRecord();
    impl_->changeCount = 0;
}

// ---------------------------------------------------------------- observers

void DataSet::AddObserver(DataSetObserver& observer) {
    // An observer added twice is told once. Only its address is kept, so it must be removed before
    // it is destroyed.
    if (std::find(impl_->observers.begin(), impl_->observers.end(), &observer) == impl_->observers.end())
        impl_->observers.push_back(&observer);
}

void DataSet::RemoveObserver(DataSetObserver& observer) {
    std::erase(impl_->observers, &observer);
}

} // namespace dataset
