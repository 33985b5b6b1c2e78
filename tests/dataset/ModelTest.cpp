// Random inserts, edits, deletes, index switches and filter switches on a table of a few thousand records,
// each step checked against a plain model of what the rows must be. Dates include both zeros, which are
// equal and must sort as one value.
#include "dataset/DataSet.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <optional>
#include <random>

using namespace dataset;

namespace {

struct Contact {
    std::string name, city;
    std::optional<double> when;
};

// Null dates first, then by value; -0.0 and 0.0 are one value.
int CompareDates(const std::optional<double>& a, const std::optional<double>& b) {
    // A missing date counts as 0 and a present one as 1, so null against a date gives -1 and two
    // nulls give 0.
    if (!a || !b)
        return int(a.has_value()) - int(b.has_value());
    return *a < *b ? -1 : *a > *b ? 1 : 0;
}

// Folds ASCII letters only, which is enough for the names used here.
std::string Fold(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return s;
}

// Keeps the records in the simplest form and works out the visible rows from scratch at each call,
// so no state can go stale between steps. Records are known by their tag, a number that grows with
// each insertion and is also stored in the table's Tag field.
class Model {
public:
    // Must hold each tag listed in stored, because Rows looks them up with at, which throws on a
    // missing one.
    std::map<int, Contact> live;
    std::vector<int> stored; // tags in stored order
    // Rows reads the sort field and direction out of the name: a name beginning with When compares
    // dates, and one ending in Desc reverses the result.
    std::string index;       // "", "Name", "NameDesc", "City", "When", "WhenDesc"
    bool filtered = false;

    std::vector<std::string> Rows() const {
        std::vector<int> tags;
        for (int tag : stored)
            if (!filtered || live.at(tag).city == "Paris")
                tags.push_back(tag);
        if (!index.empty()) {
            // Records sort by value, ties by age: tags grow with age, as ids do.
            const auto compare = [&](int a, int b) {
                const Contact &x = live.at(a), &y = live.at(b);
                if (index.starts_with("When"))
                    return CompareDates(x.when, y.when);
                // City compares exact bytes, so Paris sorts before paris, while both name indexes
                // ignore case.
                return index == "City" ? x.city.compare(y.city) : Fold(x.name).compare(Fold(y.name));
            };
            std::sort(tags.begin(), tags.end(), [&](int a, int b) {
                const int c = compare(a, b);
                // The tag settles ties, so no two records compare equal and std::sort has a single
                // possible result.
                return c != 0 ? c < 0 : a < b;
            });
            // Reversing the finished list turns ties round as well: equal names with tags 3 and 7
            // come as 3, 7 ascending and 7, 3 descending.
            if (index.ends_with("Desc"))
                std::reverse(tags.begin(), tags.end());
        }
        std::vector<std::string> rows;
        for (int tag : tags)
            rows.push_back(std::to_string(tag));
        return rows;
    }
};

std::vector<std::string> Tags(const DataSet& ds) {
    std::vector<std::string> rows;
    for (int row = 0; row < ds.RecordCount(); ++row)
        rows.push_back(ds.RowText(row, 2));
    return rows;
}

TEST(DataSetModel, RandomWorkKeepsEveryViewRight) {
    std::mt19937 random(11);
    // Few distinct values make ties common, and the last two names differ only in case and in
    // their fifteenth letter.
    const std::vector<std::string> names = {"smith", "Smith", "SMITH", "jones",           "Jones",
                                            "Adams", "adams", "Zed",   "Bakerbakerbaker", "bakerbakerbakes"};
    const std::vector<std::string> cities = {"Paris", "Rome", "paris", "Oslo"};
    const std::vector<std::optional<double>> dates = {std::nullopt, 0.0, -0.0, 36526.5, -1.25, 45351.0};
    const auto pick = [&](const auto& from) { return from[random() % from.size()]; };

    DataSet ds;
    ds.AddFieldDef({"Name", FieldType::String, 20, false});
    ds.AddFieldDef({"City", FieldType::String, 20, false});
    ds.AddFieldDef({"Tag", FieldType::String, 10, false});
    ds.AddFieldDef({"When", FieldType::DateTime, 0, false});
    ds.CreateDataSet();
    ds.AddIndex("Name", "Name", {.caseInsensitive = true});
    ds.AddIndex("NameDesc", "Name", {.descending = true, .caseInsensitive = true});
    ds.AddIndex("City", "City", {});
    ds.AddIndex("When", "When", {});
    ds.AddIndex("WhenDesc", "When", {.descending = true});
    // Only the text is set here. The filter stays off until SetFiltered, matching the model's
    // starting state.
    ds.SetFilter("City = 'Paris'");
    Model model;
    int nextTag = 0;
    const auto write = [&](const Contact& c, int tag) {
        ds.Fields(0).SetText(c.name);
        ds.Fields(1).SetText(c.city);
        ds.Fields(2).SetText(std::to_string(tag));
        // A null date must be cleared rather than set to 0.0, which is a real date and sorts after
        // null.
        c.when ? ds.Fields(3).SetDateTime(*c.when) : ds.Fields(3).Clear();
    };
    for (int i = 0; i < 2000; ++i) {
        const Contact c{pick(names), pick(cities), pick(dates)};
        ds.Append();
        write(c, nextTag);
        ds.Post();
        model.live[nextTag] = c;
        model.stored.push_back(nextTag++);
    }

    // Of ten equally likely numbers, 0 to 2 insert, 3 and 4 edit, 5 deletes, 6 switches the index,
    // 7 toggles the filter and the rest move. Edits and deletes on an empty view fall through to
    // the move.
    for (int step = 0; step < 700; ++step) {
        const int op = static_cast<int>(random() % 10);
        std::string posted; // the tag that must be current after the step, if visible
        if (op <= 2) {
            const bool append = random() % 2 == 0;
            // Read before Append or Insert, which may change the current row.
            const int at = ds.CurrentRow();
            const Contact c{pick(names), pick(cities), pick(dates)};
            append ? ds.Append() : ds.Insert();
            write(c, nextTag);
            ds.Post();
            // Rows walks stored, where the new tag is not yet listed, so the lookup below still
            // sees the view as it was before the insertion. That turns the row number into a tag
            // and then into a place in stored, also when the filter hides records in between.
            model.live[nextTag] = c;
            // Without an index a record inserted before the current one keeps that place.
            const auto before = model.index.empty() && !append && at >= 0
                                    ? std::find(model.stored.begin(), model.stored.end(),
                                                std::stoi(model.Rows()[static_cast<std::size_t>(at)]))
                                    : model.stored.end();
            model.stored.insert(before, nextTag);
            posted = std::to_string(nextTag++);
        } else if (op <= 4 && ds.RecordCount() > 0) {
            const int tag = std::stoi(ds.RowText(ds.CurrentRow(), 2));
            // A reference, so the change below updates the model directly; write then sends all
            // four fields to the table.
            Contact& c = model.live[tag];
            ds.Edit();
            switch (random() % 3) {
            case 0:
                c.name = pick(names);
                break;
            case 1:
                c.city = pick(cities);
                break;
            default:
                c.when = pick(dates);
            }
            write(c, tag);
            ds.Post();
            posted = std::to_string(tag);
        } else if (op == 5 && ds.RecordCount() > 0) {
            // The tag is read before Delete, after which another record is current.
            const int tag = std::stoi(ds.RowText(ds.CurrentRow(), 2));
            ds.Delete();
            model.live.erase(tag);
            model.stored.erase(std::find(model.stored.begin(), model.stored.end(), tag));
        } else if (op == 6) {
            static const char* indexes[] = {"", "Name", "NameDesc", "City", "When", "WhenDesc"};
            model.index = indexes[random() % 6];
            ds.SetIndexName(model.index);
        } else if (op == 7) {
            model.filtered = !model.filtered;
            ds.SetFiltered(model.filtered);
        } else {
            // The lower bound of 1 avoids a division by zero on an empty view, where the call
            // becomes MoveTo(0).
            ds.MoveTo(static_cast<int>(random() % static_cast<unsigned>(std::max(ds.RecordCount(), 1))));
        }
        const std::vector<std::string> expected = model.Rows();
        ASSERT_EQ(Tags(ds), expected) << "step " << step << ", operation " << op;
        // An edit or insertion may leave the record outside the filter. Then nothing is required
        // of the current row beyond the last check.
        if (!posted.empty() && std::find(expected.begin(), expected.end(), posted) != expected.end()) {
            ASSERT_EQ(ds.RowText(ds.CurrentRow(), 2), posted) << "step " << step;
        }
        // The current row is negative exactly when no record is visible.
        ASSERT_EQ(ds.CurrentRow() < 0, expected.empty());
    }
}

} // namespace
