#pragma once
// The inside of DataSet, shared by DataSet.cpp and Field.cpp only.
#include "dataset/DataSet.h"
#include "dataset/FilterExpr.h"
#include "dataset/IdList.h"
#include "dataset/QuickSearch.h"
#include "dataset/RecordStore.h"
#include "dataset/SortedOrder.h"
#include "platform/Utf8.h"
#include <algorithm>
#include <optional>
#include <unordered_map>

namespace dataset {

struct DataSet::Impl {
    explicit Impl(DataSet& owner) : self(owner) {}
    class PackedValues;

    // --- State

    DataSet& self;
    std::vector<FieldDef> defs;
    bool active = false;
    int codePage = platform::kUtf8CodePage;
    int fileCodePage = platform::kUtf8CodePage;
    std::vector<std::unique_ptr<Field>> fields;
    std::vector<std::string> fieldNames;

    RecordStore store;
    IdList natural; // every live record, in the stored order

    struct Index {
        std::string name;
        std::size_t order; // into orders
        bool descending;
    };
    std::vector<Index> indexes;
    std::vector<std::unique_ptr<SortedOrder>> orders; // one per field and case option
    // The built orders, the one used last at the end. Only the last kKeptOrders keep their keys: a table of
    // millions of records cannot hold every column's (the order shown and the two before it, so that going
    // back and forth between a few columns sorts nothing again).
    std::vector<std::size_t> recentOrders;
    static constexpr std::size_t kKeptOrders = 3;
    int current = -1;                                 // into indexes; -1 for the stored order
    std::string noIndexName;

    std::string filterText;
    std::optional<FilterExpr> filter;
    bool filterOn = false; // the user's switch
    QuickSearch quick;
    bool filtered = false;             // rows narrowed: filterOn or a quick search
    std::vector<unsigned char> passes; // by id, while filtered
    IdList visible;                    // while filtered: the passing records in the base order
    // How the quick search reads each record, by id, once it has looked at it: a record whose texts are all
    // ASCII, most of any address book, in place (a folded copy would take as much memory as the table again);
    // any other by its texts folded once and kept.
    enum class SearchForm : unsigned char { Unseen, InPlace, Folded };
    mutable std::vector<SearchForm> searchForms;
    mutable std::unordered_map<RecordId, std::string> foldedTexts; // texts folded, joined by kSeparator
    std::vector<bool> textFields;                                  // by field: whether it holds text
    std::size_t searchPrepared = 0; // places of `natural` looked at ahead of time
    // The quick searches typed since the last full pass, each narrowing the one before, with the rows each
    // let through: taking typed letters back finds its rows here. Emptied by any change of the records or
    // the filter.
    static constexpr std::size_t kQuickTrailSteps = 24;
    struct QuickStep {
        QuickSearch search;
        std::vector<unsigned char> passes;
    };
    std::vector<QuickStep> quickTrail;

    int cur = -1; // row among the posted records
    bool bof = true;
    bool eof = true;
    DataSetState state = DataSetState::Inactive;
    std::vector<std::string> buffer; // raw values being edited or inserted
    RecordId editId = 0;
    int insertRow = -1;
    bool modified = false;
    int changeCount = 0;

    std::vector<DataSetObserver*> observers;

    // --- Rows

    SortedOrder* Order() const;
    bool Reversed() const { return current >= 0 && indexes[static_cast<std::size_t>(current)].descending; }
    const IdList& Base() const;
    const IdList& Rows() const { return filtered ? visible : Base(); }
    int Count() const { return static_cast<int>(Rows().size()); }
    RecordId IdAt(int row) const;
    // The row of the record, or where it would stand when the filter hides it; -1 on an empty view.
    int RowOf(RecordId id) const;
    void ClampCursor();

    // --- Values

    std::string_view CurrentRaw(int field) const;
    std::string RawText(int field, std::string_view raw) const;
    void RequireEditing() const;
    void SetRaw(int field, std::string raw);
    bool PassesFilterText(RecordId id) const;
    // Passes what narrows the rows: the filter while it is on, and the quick search.
    bool Passes(RecordId id) const;
    // Looks at the record for the quick search when it has not yet.
    void PrepareSearch(RecordId id) const;
    bool TextsAreAscii(const char* record) const;
    // Whether `search` lets the prepared record through; only reads, so several threads may ask at once.
    bool MatchesPrepared(const QuickSearch& search, RecordId id) const;
    bool MatchesSearch(const QuickSearch& search, RecordId id) const {
        PrepareSearch(id);
        return MatchesPrepared(search, id);
    }
    void ForgetSearchText(RecordId id);
    // Gives back every folded text, and folds none ahead of time any more: memory ran out.
    void ForgetSearchTexts();

    // --- Operations behind the public ones

    void RequireActive() const;
    // Builds orders[which] when it is not, first forgetting the least recent orders beyond those kept; out of
    // memory it forgets every other order but the current one and tries once more, then raises EOutOfMemory
    // with every order as it was but those forgotten.
    void UseOrder(std::size_t which);
    void Open(std::vector<FieldDef> fieldDefs);
    void Drop();
    void PostBuffer();
    void LeaveEditing();
    // `passes` anew for the filter switch and the quick search.
    void Refilter();
    // Sets `out` by id for every record: whether it passes the filter while on and `search`; `narrowing`, only
    // whether one already set passes `search`. False, `out` half made, once `stop` asks it to.
    bool FillPasses(std::vector<unsigned char>& out, const QuickSearch& search, bool narrowing,
                    const StopCheck& stop) const;
    // SetQuickSearch on the rows, from the rows shown or the trail where it can.
    bool SearchQuickly(QuickSearch next, const StopCheck& stop);
    // Shows the rows `passes` leaves (every record while neither filter nor quick search narrows), from the
    // first row on.
    void ShowNarrowed();
    void RebuildVisible();
    void RemoveFromVisible(RecordId id);
    void MoveCursor(int row);
    // Moves to the first row from `row` on, going by `step`, whose record passes the filter text.
    bool Find(int row, int step);
    void StartInsert(int row);

    template <typename Handler> void Notify(Handler handler) {
        const std::vector<DataSetObserver*> snapshot = observers;
        for (DataSetObserver* o : snapshot)
            if (std::find(observers.begin(), observers.end(), o) != observers.end())
                handler(*o);
    }
};

} // namespace dataset
