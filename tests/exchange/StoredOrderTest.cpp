// The stored order an import or a sync works in, and the view it puts back whatever the work met: a table whose
// file makes LastName required refuses a record that empties it, as a downloaded card without a name does.
#include "directory/exchange/ContactTable.h"
#include <gtest/gtest.h>

using dataset::DataSet;
using dataset::DataSetState;
using dataset::FieldType;

namespace {

class StoredOrderTest : public ::testing::Test {
protected:
    StoredOrderTest() {
        table.AddFieldDef({"LastName", FieldType::String, 20, true});
        table.AddFieldDef({"City", FieldType::String, 20, false});
        table.CreateDataSet();
        table.AddIndex("City", "City", {});
        for (const auto& [name, city] : {std::pair{"Clark", "Zurich"}, {"Adams", "Bern"}, {"Brown", "Oslo"}}) {
            table.Append();
            table.FieldByName("LastName").SetText(name);
            table.FieldByName("City").SetText(city);
            table.Post();
        }
        table.SetIndexName("City");
        table.SetFilter("City = 'Be*' OR City = 'Os*'");
        table.SetFiltered(true);
        table.MoveTo(1);
    }
    // Empties the name of the first stored record, which the table refuses to post.
    void EmptyTheFirstName() {
        table.MoveTo(0);
        table.Edit();
        table.FieldByName("LastName").SetText("");
    }
    void ExpectTheViewBack() {
        EXPECT_EQ(table.State(), DataSetState::Browse);
        EXPECT_EQ(table.IndexName(), "City");
        EXPECT_TRUE(table.Filtered());
        ASSERT_EQ(table.RecordCount(), 2);
        EXPECT_EQ(table.CurrentRow(), 1);
        EXPECT_EQ(table.FieldByName("LastName").Text(), "Brown");
        table.SetFiltered(false);
        EXPECT_EQ(table.RowText(2, 0), "Clark") << "the refused change was kept";
    }

    DataSet table;
};

TEST_F(StoredOrderTest, AFailedPostInsideReachesTheCallerAndTheViewComesBack) {
    try {
        exchange::StoredOrder all(table);
        EmptyTheFirstName();
        table.Post();
        ADD_FAILURE() << "the empty name was posted";
    } catch (const dataset::EDataSetError& error) {
        EXPECT_EQ(error.Message(), "Field 'LastName' must have a value");
    }
    ExpectTheViewBack();
}

TEST_F(StoredOrderTest, ARecordLeftUnpostableIsDroppedWhenItEnds) {
    {
        exchange::StoredOrder all(table);
        EmptyTheFirstName();
    }
    ExpectTheViewBack();
}

// Records taken in ahead of the current one in the view (a sync's downloads) leave the same record current.
TEST_F(StoredOrderTest, TheCurrentRecordStaysCurrentWhenRecordsComeInBeforeIt) {
    {
        exchange::StoredOrder all(table);
        for (const char* city : {"Berlin", "Bergen"}) {
            table.Append();
            table.FieldByName("LastName").SetText(city);
            table.FieldByName("City").SetText(city);
            table.Post();
        }
    }
    ASSERT_EQ(table.RecordCount(), 4);
    EXPECT_EQ(table.CurrentRow(), 3);
    EXPECT_EQ(table.FieldByName("LastName").Text(), "Brown");
}

} // namespace
