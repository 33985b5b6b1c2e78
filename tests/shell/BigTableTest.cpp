// The main window over a table when memory runs out, and over a table placed above 2 GB of address space; both
// programs ask Windows for that space.
#include "dataset/DataFile.h"
#include "dataset/Record.h"
#include "directory/store/VNTRData.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/MemoryHog.h"
#include "tests/support/UserInput.h"
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>

namespace {

constexpr int kZipColumn = 12;

// The LastName of contact number `n`: every text of a contact carries its number, so that every column
// orders the contacts by it.
std::string NameOf(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "Name%06d", n);
    return text;
}

class BigTableTest : public MainWindowTest {
protected:
    // Data.dat with `count` contacts, stored in an order unlike any sorted one.
    static void WriteContacts(int count) {
        std::vector<dataset::FieldDef> fields;
        {
            TVNTRData schema(TForm1::TablePath());
            for (int f = 0; f < schema.DataSet().FieldCount(); ++f)
                fields.push_back(schema.DataSet().Fields(f).Def());
        }
        std::vector<std::unique_ptr<char[]>> packed;
        std::vector<const char*> records;
        for (int i = 0; i < count; ++i) {
            const int n = static_cast<int>((static_cast<long long>(i) * 7919) % count);
            std::vector<std::string> values(fields.size());
            for (std::size_t f = 0; f < fields.size(); ++f) {
                char text[32];
                std::snprintf(text, sizeof text, "%.3s%06d", fields[f].name.c_str(), n);
                values[f] = text;
            }
            values[0] = NameOf(n);
            const double day = 36526.0 + n; // from 2000-01-01 on
            values[8].assign(sizeof day, '\0');
            std::memcpy(values[8].data(), &day, sizeof day);
            packed.push_back(dataset::PackRecord(values));
            records.push_back(packed.back().get());
        }
        dataset::WriteTable(TForm1::TablePath(), 65001, fields, records);
    }

    // The window started anew over the saved table holds the `count` contacts and the one added by hand.
    void ExpectSavedWhole(int count) {
        Restart();
        ASSERT_NE(ContactData, nullptr);
        EXPECT_EQ(Table().RecordCount(), count + 1);
        EXPECT_EQ(GridText(0, 0), NameOf(0));
        Table().SetQuickSearch("unsaved");
        ASSERT_EQ(Table().RecordCount(), 1);
        EXPECT_EQ(Value("FirstName"), "Typed");
    }

};

// The PE file header of both programs, as built, says they can use addresses above 2 GB: a 32-bit process
// then has 4 GB of address space on 64-bit Windows (and under Wine) instead of 2 GB.
TEST(Programs, AreLargeAddressAware) {
    for (const char* program : {VNTR_DIRECTORY_EXE, VNTR_VIEWER_EXE}) {
        SCOPED_TRACE(program);
        std::ifstream file(program, std::ios::binary);
        IMAGE_DOS_HEADER dos{};
        ASSERT_TRUE(file.read(reinterpret_cast<char*>(&dos), sizeof dos));
        ASSERT_EQ(dos.e_magic, IMAGE_DOS_SIGNATURE);
        IMAGE_NT_HEADERS32 nt{};
        file.seekg(dos.e_lfanew);
        ASSERT_TRUE(file.read(reinterpret_cast<char*>(&nt), sizeof nt));
        ASSERT_EQ(nt.Signature, IMAGE_NT_SIGNATURE);
        EXPECT_EQ(nt.FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
        EXPECT_NE(nt.FileHeader.Characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE, 0)
            << std::hex << nt.FileHeader.Characteristics;
    }
}

// Each action that grows with the table, at the point where memory runs out: a message that says what could
// not be done and why, the table as it was, and then, memory back, a save and a reload that lose nothing.
TEST_F(BigTableTest, RunningOutOfMemorySaysWhatFailedAndLosesNothing) {
    constexpr int kContacts = 100000;
    const struct {
        const char* action;
        bool savedBefore;
        std::function<void()> act;
        const char* message; // the beginning of the message; none for an action that still works
        std::function<void()> after;
    } cases[] = {
        {"sort by Zip", false, [this] { ClickTitle(kZipColumn); },
         "Not enough memory to sort 100,001 contacts by Zip;",
         [this] {
             EXPECT_EQ(Table().IndexName(), "LastName");
             EXPECT_EQ(GridText(0, 0), NameOf(0));
         }},
        {"quick search", false,
         [this] {
             form->edt_quickSearch.SetFocus();
             user::Keys({'N'});
             ASSERT_TRUE(user::SettleUntil([&] { return !seam.Log().empty(); }))
                 << "searched for '" << Table().QuickSearchText() << "', " << Table().RecordCount() << " shown, box '"
                 << form->edt_quickSearch.Text() << "'";
         },
         "Not enough memory for the quick search through 100,001 contacts.",
         [this] { EXPECT_EQ(Table().RecordCount(), kContacts + 1); }},
        {"save", false, [this] { Command(*form->Save1); }, nullptr,
         [this] { EXPECT_FALSE(ContactData->HasChanges()); }},
        {"reload", true, [this] { Command(*form->Refreh1); }, "Cannot load '",
         [this] {
             EXPECT_EQ(ContactData, nullptr);
             EXPECT_NE(seam.Log()[0].find("there is not enough memory"), std::string::npos) << seam.Log()[0];
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        form.reset();
        RemoveTableFiles();
        WriteContacts(kContacts);
        Start();
        AddContact("Unsaved", "Typed");
        if (c.savedBefore)
            Command(*form->Save1);
        seam.Clear();
        {
            MemoryHog hog(MemoryHog::kAll, 64 * 1024);
            c.act();
            user::Settle();
            if (c.message) {
                ASSERT_EQ(seam.Log().size(), 1u);
                EXPECT_EQ(seam.Log()[0].rfind(std::string("Message: ") + c.message, 0), 0u) << seam.Log()[0];
            } else {
                EXPECT_TRUE(seam.Log().empty()) << seam.Log()[0];
            }
            c.after();
        }
        seam.Clear();
        if (ContactData) {
            ClickTitle(kZipColumn);
            EXPECT_EQ(Table().IndexName(), "Zip");
        }
        Command(*form->Save1);
        EXPECT_TRUE(seam.Log().empty()) << seam.Log()[0];
        ExpectSavedWhole(kContacts);
    }
}

// With the lower 2 GB of address space taken, the table, its sort keys and its quick search live above it,
// where a size or a distance computed in a signed 32-bit number would go wrong: every column still sorts
// both ways, the quick search finds, and a save and a reload keep every contact.
TEST_F(BigTableTest, ATableAbove2GbSortsSearchesAndSaves) {
    constexpr int kContacts = 20000;
    WriteContacts(kContacts);
    MemoryHog low(MemoryHog::kLowHalf);
    {
        std::vector<char> probe(1 << 20);
        ASSERT_GE(reinterpret_cast<std::uintptr_t>(probe.data()), MemoryHog::kLowHalf);
    }
    Start();
    ASSERT_NE(ContactData, nullptr);
    ASSERT_EQ(Table().RecordCount(), kContacts);
    const int columns = static_cast<int>(ContactData->FieldNames().size());
    for (int column = 1; column <= columns; ++column) {
        SCOPED_TRACE(ContactData->FieldNames()[static_cast<std::size_t>(column % columns)]);
        for (int click = 0; click < 2; ++click) {
            ClickTitle(column % columns);
            const bool descending = Table().IndexName().ends_with("Desc");
            EXPECT_EQ(GridText(0, 0), NameOf(descending ? kContacts - 1 : 0));
        }
    }
    EXPECT_TRUE(seam.Log().empty()) << seam.Log()[0];
    const std::string wanted = "name000007";
    form->edt_quickSearch.SetFocus();
    for (char c : wanted)
        user::Keys({static_cast<WORD>(VkKeyScanA(c) & 0xFF)});
    ASSERT_TRUE(user::SettleUntil([&] { return Table().QuickSearchText() == wanted; }));
    EXPECT_EQ(Table().RecordCount(), 1);
    EXPECT_EQ(GridText(0, 0), NameOf(7));
    AddContact("Unsaved", "Typed");
    Command(*form->Save1);
    EXPECT_TRUE(seam.Log().empty()) << seam.Log()[0];
    ExpectSavedWhole(kContacts);
}

} // namespace
