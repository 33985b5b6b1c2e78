// A table file with values from anywhere (any date another tool may store, -0.0 among them, names in
// either code page a table is kept in) is loaded, then switched between every index, edited, inserted into and deleted from, each step
// checked against a plain model of what the rows must be; at the end it is saved and loaded again.
// Any difference is a finding.
#include "dataset/CaseFold.h"
#include "dataset/DataFile.h"
#include "dataset/DataSet.h"
#include "dataset/Record.h"
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace dataset;

namespace {

// Positions in the field list of the table; the definitions and the packed values in the fuzz
// entry point must keep this order.
constexpr int kTag = 0, kName = 1, kWhen = 2;
constexpr int kNameSize = 12;

// The fuzzer's bytes, read front to back; zeros once they run out.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
    bool Empty() const { return p_ == end_; }
    std::uint8_t Byte() { return p_ < end_ ? *p_++ : 0; }
    // Letters of both cases, whose order the model knows whatever the table's collation, and the zero
    // byte that cuts a typed value.
    std::string Name(std::size_t n) {
        static constexpr char kLetters[] = {'\0', 'A', 'a', 'B', 'b', 'Z', 'z'};
        std::string s;
        while (n-- > 0)
            s += kLetters[Byte() % sizeof kLetters];
        return s;
    }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

// A date value, null or in range: mostly the awkward ones.
std::optional<double> NextDate(Input& in) {
    // Cases 4 and 5 share the default, so about a third of the choices take eight arbitrary bytes
    // as the date.
    switch (in.Byte() % 6) {
    case 0:
        return std::nullopt;
    case 1:
        return -0.0;
    case 2:
        return 0.0;
    case 3:
        // Signed quarters of a day from -32 to 31.75: the byte 0xFF is -1 and gives -0.25, so
        // small dates on both sides of zero, and equal ones, turn up often.
        return static_cast<double>(static_cast<std::int8_t>(in.Byte())) / 4;
    default: {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = bits << 8 | in.Byte();
        const double value = std::bit_cast<double>(bits);
        // A bit pattern outside the range becomes null, so callers can store what they get without
        // checking it.
        return DateInRange(value) ? std::optional<double>(value) : std::nullopt;
    }
    }
}

struct Contact {
    std::uint32_t age; // ids grow with age and decide ties, so the model keeps them
    std::string tag, name;
    std::optional<double> when;
};

struct IndexDef {
    const char* name;
    int field;
    bool descending, caseInsensitive;
};
constexpr std::array<IndexDef, 6> kIndexes = {{{"Name", kName, false, true},
                                               {"NameDesc", kName, true, true},
                                               {"NameCase", kName, false, false},
                                               {"NameCaseDesc", kName, true, false},
                                               {"When", kWhen, false, false},
                                               {"WhenDesc", kWhen, true, false}}};

// Holds the records in stored order and works out the visible rows from scratch at each call, so
// no index state carries over from one step to the next.
class Model {
public:
    explicit Model(int codePage) : fold_(FoldTableFor(codePage)) {}

    std::vector<Contact> stored; // in the stored order
    int index = -1;              // into kIndexes
    bool filtered = false;

    static bool Passes(const Contact& c) { return c.name.starts_with("A"); }

    // The pointers lead into `stored` and are good only until a record is inserted or erased
    // there.
    std::vector<const Contact*> Rows() const {
        std::vector<const Contact*> rows;
        for (const Contact& c : stored)
            if (!filtered || Passes(c))
                rows.push_back(&c);
        if (index < 0)
            return rows;
        const IndexDef& def = kIndexes[static_cast<std::size_t>(index)];
        // Ages are unique, so this order is total and the instability of std::sort cannot show.
        std::sort(rows.begin(), rows.end(), [&](const Contact* a, const Contact* b) {
            const int c = Compare(def, *a, *b);
            return c != 0 ? c < 0 : a->age < b->age;
        });
        // Reversing the finished list turns the ties round too: equal names with ages 3 and 7 come
        // out as 7, 3 in a descending index.
        if (def.descending)
            std::reverse(rows.begin(), rows.end());
        return rows;
    }

private:
    int Compare(const IndexDef& def, const Contact& a, const Contact& b) const {
        if (def.field == kWhen) {
            // Null sorts before every date, and two nulls are equal, which leaves them to their
            // ages.
            if (!a.when || !b.when)
                return int(a.when.has_value()) - int(b.when.has_value());
            // -0.0 and 0.0 compare equal here, so age decides between them as well.
            return *a.when < *b.when ? -1 : *a.when > *b.when ? 1 : 0;
        }
        std::string x = a.name, y = b.name;
        if (def.caseInsensitive) {
            for (char& ch : x)
                ch = static_cast<char>(fold_[static_cast<unsigned char>(ch)]);
            for (char& ch : y)
                ch = static_cast<char>(fold_[static_cast<unsigned char>(ch)]);
        }
        // std::string compares bytes as unsigned, so 0xE9 comes after 'z' even where char is
        // signed.
        return x.compare(y);
    }

    const FoldTable& fold_;
};

// What the table must hold for a name the user typed: cut at a zero byte, then to the field's size.
std::string Stored(std::string name) {
    // Without a zero byte, find gives npos and the whole name stays. The bytes 'A', 'B', zero, 'C'
    // become "AB", and a name of 14 bytes keeps its first 12.
    name = name.substr(0, name.find('\0'));
    return name.substr(0, kNameSize);
}

// The tag is a record's age at creation in decimal. It is never edited or reused, so it identifies
// the record in the table and the model whatever the index, and even after a reload has renumbered
// the ages.
std::string TagAt(const DataSet& ds, int row) {
    return ds.RowText(row, kTag);
}

void Check(bool ok) {
    if (!ok)
        __builtin_trap();
}

// Comparing tags row by row checks the order and the filter together; names and dates are compared
// only at the end of the run.
void CheckRows(const DataSet& ds, const Model& model) {
    const std::vector<const Contact*> rows = model.Rows();
    Check(ds.RecordCount() == static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        Check(TagAt(ds, static_cast<int>(r)) == rows[r]->tag);
    // The current row must be negative exactly when no row is visible.
    Check((ds.CurrentRow() < 0) == rows.empty());
}

// The caller must have begun a record with Append or Insert, and posts it afterwards.
void Write(DataSet& ds, const Contact& c) {
    ds.Fields(kTag).SetText(c.tag);
    ds.Fields(kName).SetText(c.name);
    if (c.when)
        ds.Fields(kWhen).SetDateTime(*c.when);
    else
        ds.Fields(kWhen).Clear();
}

const std::string& TablePath() {
    // The process id keeps fuzzers running side by side from overwriting each other's table;
    // within one process each input reuses the same file.
    static const std::string path = "/dev/shm/vntr-model-fuzz-" + std::to_string(::getpid()) + ".dat";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const int codePage = in.Byte() & 1 ? 1252 : 65001;
    Model model(codePage);

    // The file, written as another program might: the dates' bytes exactly as given.
    const std::vector<FieldDef> fields = {{"Tag", FieldType::String, 10, false},
                                          {"Name", FieldType::String, kNameSize, false},
                                          {"When", FieldType::DateTime, 0, false}};
    std::uint32_t age = 0;
    std::vector<std::unique_ptr<char[]>> packed;
    const int loaded = in.Byte() % 48;
    for (int i = 0; i < loaded; ++i) {
        std::string name = in.Name(in.Byte() % (kNameSize + 1));
        std::replace(name.begin(), name.end(), '\0', 'A');
        const std::optional<double> when = NextDate(in);
        std::string raw;
        if (when)
            for (std::size_t b = 0; b < kDateBytes; ++b)
                raw += static_cast<char>(std::bit_cast<std::uint64_t>(*when) >> (8 * b) & 0xFF);
        model.stored.push_back({age, std::to_string(age), name, when});
        packed.push_back(PackRecord(std::vector<std::string>{std::to_string(age), name, raw}));
        ++age;
    }
    std::vector<const char*> records;
    for (const auto& p : packed)
        records.push_back(p.get());
    WriteTable(TablePath(), codePage, fields, records);

    DataSet ds;
    ds.LoadFromFile(TablePath());
    for (const IndexDef& def : kIndexes)
        ds.AddIndex(def.name, fields[static_cast<std::size_t>(def.field)].name,
                    {.descending = def.descending, .caseInsensitive = def.caseInsensitive});
    ds.SetFilter("Name = 'A*'");
    CheckRows(ds, model);

    while (!in.Empty()) {
        const int op = in.Byte() % 7;
        const int count = ds.RecordCount();
        std::string posted;
        if (op == 0) {
            model.index = static_cast<int>(in.Byte() % (kIndexes.size() + 1)) - 1;
            ds.SetIndexName(model.index < 0 ? "" : kIndexes[static_cast<std::size_t>(model.index)].name);
        } else if (op == 1) {
            model.filtered = !model.filtered;
            ds.SetFiltered(model.filtered);
        } else if (op == 2 && count > 0) {
            const std::string tag = TagAt(ds, ds.CurrentRow());
            Contact& c = *std::find_if(model.stored.begin(), model.stored.end(),
                                       [&](const Contact& s) { return s.tag == tag; });
            const std::string name = in.Name(in.Byte() % (kNameSize + 3));
            const std::optional<double> when = NextDate(in);
            ds.Edit();
            ds.Fields(kName).SetText(name);
            when ? ds.Fields(kWhen).SetDateTime(*when) : ds.Fields(kWhen).Clear();
            if (in.Byte() & 1) {
                ds.Cancel();
            } else {
                ds.Post();
                c.name = Stored(name);
                c.when = when;
                posted = tag;
            }
        } else if (op == 3) {
            const bool append = in.Byte() & 1;
            const int at = ds.CurrentRow();
            Contact c{age, std::to_string(age), Stored(in.Name(in.Byte() % (kNameSize + 3))), NextDate(in)};
            ++age;
            append ? ds.Append() : ds.Insert();
            Write(ds, c);
            ds.Post();
            // Without an index a record inserted before the current one keeps that place.
            auto before = model.stored.end();
            if (model.index < 0 && !append && at >= 0 && at < count) {
                const std::string& next = model.Rows()[static_cast<std::size_t>(at)]->tag;
                before = std::find_if(model.stored.begin(), model.stored.end(),
                                      [&](const Contact& s) { return s.tag == next; });
            }
            model.stored.insert(before, c);
            posted = c.tag;
        } else if (op == 4 && count > 0) {
            const int row = ds.CurrentRow();
            const std::string tag = TagAt(ds, row);
            ds.Delete();
            model.stored.erase(std::find_if(model.stored.begin(), model.stored.end(),
                                            [&](const Contact& s) { return s.tag == tag; }));
            CheckRows(ds, model);
            Check(ds.CurrentRow() == std::min(row, ds.RecordCount() - 1));
        } else if (op == 5) {
            ds.MoveTo(count > 0 ? in.Byte() % count : 0);
        } else if (op == 6) {
            // Saved and loaded again: the stored order stays, ids start afresh in that order.
            ds.SaveToFile(TablePath());
            ds.LoadFromFile(TablePath());
            for (const IndexDef& def : kIndexes)
                ds.AddIndex(def.name, fields[static_cast<std::size_t>(def.field)].name,
                            {.descending = def.descending, .caseInsensitive = def.caseInsensitive});
            ds.SetFilter("Name = 'A*'");
            model.index = -1;
            model.filtered = false;
            std::uint32_t renumbered = 0;
            for (Contact& c : model.stored)
                c.age = renumbered++;
        }
        CheckRows(ds, model);
        if (!posted.empty()) {
            const std::vector<const Contact*> rows = model.Rows();
            if (std::any_of(rows.begin(), rows.end(), [&](const Contact* c) { return c->tag == posted; }))
                Check(TagAt(ds, ds.CurrentRow()) == posted);
        }
    }
    // Every date the table holds reads back as the model has it, zero always as 0.0.
    ds.SetIndexName("");
    ds.SetFiltered(false);
    for (int row = 0; row < ds.RecordCount(); ++row) {
        ds.MoveTo(row);
        const Contact& c = model.stored[static_cast<std::size_t>(row)];
        Check(TagAt(ds, row) == c.tag && ds.Fields(kName).Text() == c.name);
        Check(ds.Fields(kWhen).IsNull() == !c.when);
        if (c.when)
            Check(std::bit_cast<std::uint64_t>(ds.Fields(kWhen).AsDateTime()) ==
                  std::bit_cast<std::uint64_t>(*c.when == 0.0 ? 0.0 : *c.when));
    }
    return 0;
}
