// Many records added in one step against the same records added one by one.
#include "TestTable.h"
#include "dataset/Record.h"
#include "platform/DateTime.h"
#include <gtest/gtest.h>

using namespace dataset;
using Strings = std::vector<std::string>;

namespace {

// One record in a form that both ways of adding can use; the texts stand in the order of fields 0
// to 3.
struct Row {
    Strings texts; // LastName, FirstName, City, Zip
    double date;   // 0: none
};

// What a user's import brings: names that sort among the others, a value too long, a zero byte, a byte that
// is no UTF-8, a date and none.
const std::vector<Row> kNew = {
    {{"Baker", "Anna", "Oslo", "0150"}, platform::EncodeDateTime(2024, 3, 5, 14, 30, 0)},
    {{"Aaron", "Bo", "Bergen", "5003"}, 0},
    {{"Zimmermann-Oberhausen-Ltd", "Cy", "Oslo", "12345678901"}, 0},
    {{"Dahl", std::string("Di\0ter", 6), "Oslo", "0151"}, platform::EncodeDateTime(1999, 12, 31)},
    {{"Eng\xFF", "Ed", "Tromsø", ""}, 0},
};

void AddOneByOne(DataSet& ds, const Row& row) {
    ds.Append();
    for (int i = 0; i < 4; ++i)
        ds.Fields(i).SetText(row.texts[static_cast<std::size_t>(i)]);
    // A row without a date leaves field 4 unset, which must come out the same as the empty text
    // that Packed writes.
    if (row.date)
        ds.Fields(4).SetDateTime(row.date);
    ds.Post();
}

// Gives the same row as one record buffer, with all values as text and the date in the form that
// EncodeDate makes.
std::unique_ptr<char[]> Packed(const Row& row) {
    Strings values = row.texts;
    values.push_back(row.date ? EncodeDate(row.date) : std::string());
    return PackRecord(values);
}

// A table of three records, sorted by a case-insensitive index and filtered on the city.
void Prepare(DataSet& ds) {
    CreateTestTable(ds);
    // These rows exist before the index and the filter, so the new records have to be merged into
    // a view that is already sorted.
    for (const char* name : {"Cole", "adams", "Baker"})
        AddRow(ds, {name, "", "Oslo"});
    ds.AddIndex("Name", "LastName", {.caseInsensitive = true});
    ds.SetIndexName("Name");
    ds.SetFilter("City = 'Oslo'");
    ds.SetFiltered(true);
}

// Every field of every row, as the table shows them.
std::vector<Strings> Rows(const DataSet& ds) {
    std::vector<Strings> rows;
    // Only rows visible under the current filter are counted, in the current order, so the result
    // depends on the view.
    for (int row = 0; row < ds.RowCount(); ++row) {
        Strings texts;
        for (int f = 0; f < ds.FieldCount(); ++f)
            texts.push_back(ds.RowText(row, f));
        rows.push_back(texts);
    }
    return rows;
}

TEST(AppendRecords, GivesTheTableOfPostsOneByOneInEveryView) {
    DataSet byOne, atOnce;
    Prepare(byOne);
    Prepare(atOnce);
    for (const Row& row : kNew)
        AddOneByOne(byOne, row);
    std::vector<std::unique_ptr<char[]>> packed;
    for (const Row& row : kNew)
        packed.push_back(Packed(row));
    // The recorder starts after Prepare and hears only the append: one event for the whole batch
    // and not one per record.
    Recorder heard(atOnce);
    atOnce.AppendRecords(std::move(packed));
    EXPECT_EQ(heard.log, "D");

    EXPECT_EQ(atOnce.ChangeCount(), byOne.ChangeCount());
    EXPECT_EQ(atOnce.CurrentRow(), byOne.CurrentRow());
    EXPECT_EQ(Rows(atOnce), Rows(byOne)) << "sorted and filtered";
    // The three old rows and the new Baker, Zimmermann and Dahl are in Oslo; Aaron and Eng are
    // hidden.
    ASSERT_EQ(atOnce.RecordCount(), 6);
    // Eng would sort between Dahl and Zimmermann, so the row at that place is now Zimmermann's.
    EXPECT_EQ(atOnce.RowText(atOnce.CurrentRow(), 0), "Zimmermann-Oberhause")
        << "the row that the last record, which the filter hides, would have had";
    // Filter and index are removed one after the other, so a difference can be traced to one of
    // them.
    for (DataSet* ds : {&atOnce, &byOne})
        ds->SetFiltered(false);
    EXPECT_EQ(Rows(atOnce), Rows(byOne)) << "sorted";
    for (DataSet* ds : {&atOnce, &byOne})
        ds->SetIndexName("");
    EXPECT_EQ(Rows(atOnce), Rows(byOne)) << "in the stored order, which is the order of the ids";
    EXPECT_EQ(Rows(atOnce).back(), (Strings{"Eng\xEF\xBF\xBD", "Ed", "Tromsø", "", ""}));
    // Three old rows come first, so new record 2 is row 5 and new record 3 is row 6.
    EXPECT_EQ(Rows(atOnce)[5][0], "Zimmermann-Oberhause") << "cut to its 20 characters";
    EXPECT_EQ(Rows(atOnce)[6][1], "Di") << "cut at the zero byte";
    // Aaron is found by his city and in another case, so the search sees the added records too.
    atOnce.SetQuickSearch("bergen");
    EXPECT_EQ(Column(atOnce), (Strings{"Aaron"}));
}

TEST(AppendRecords, ARecordRefusedRefusesThemAll) {
    DataSet ds;
    ds.AddFieldDef({"Name", FieldType::String, 5, true});
    ds.AddFieldDef({"Met", FieldType::DateTime, 0, false});
    ds.CreateDataSet();
    // The first record is valid each time, so only a batch checked as a whole leaves the table
    // empty when the second fails.
    const auto records = [](Strings second) {
        std::vector<std::unique_ptr<char[]>> packed;
        packed.push_back(PackRecord(Strings{"Ann", ""}));
        packed.push_back(PackRecord(second));
        return packed;
    };
    // A required field left empty, a date-time too large, and a text not in the form of
    // EncodeDate; the last two share one message.
    const std::vector<std::pair<Strings, std::string>> refused = {
        {{"", ""}, "Field 'Name' must have a value"},
        {{"Bo", EncodeDate(1e9)}, "The date-time of field 'Met' is out of range"},
        {{"Bo", "2024-01-01"}, "The date-time of field 'Met' is out of range"},
    };
    for (const auto& [second, message] : refused) {
        try {
            ds.AppendRecords(records(second));
            ADD_FAILURE() << "no error for " << message;
        } catch (const EDataSetError& e) {
            EXPECT_EQ(e.what(), message);
        }
        EXPECT_EQ(ds.RecordCount(), 0);
        EXPECT_EQ(ds.ChangeCount(), 0);
    }
    // The refused batches leave the table usable, and a valid date passes.
    ds.AppendRecords(records({"Bo", EncodeDate(platform::EncodeDateTime(2024, 1, 1))}));
    EXPECT_EQ(Column(ds), (Strings{"Ann", "Bo"}));
}

} // namespace
