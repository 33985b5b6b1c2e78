#include "directory/sync/ServerAddress.h"
#include "directory/sync/SyncState.h"
#include "directory/sync/SyncSummary.h"
#include "platform/Exception.h"
#include "tests/exchange/TrickyContacts.h"
#include "tests/support/TempDir.h"
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>

using namespace carddav;

namespace {

// Binary mode keeps line ends as they are on disk, so string sizes and positions are file offsets.
// A file that cannot be opened reads as an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the next
// read sees all of the text.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The changes recorded over the state the file holds.
void Record(const std::string& path, const SyncChanges& changes) {
    SyncStateFile file = ReadSyncState(path);
    RecordSyncChanges(path, file, changes);
}

} // namespace

TEST(SyncState, KeepsEveryValueExactlyAndAMissingFileIsAFirstSync) {
    TempDir dir;
    const std::string path = SyncStatePath(dir.File("Data.dat"));
    EXPECT_EQ(path, dir.File("Data.sync"));
    EXPECT_EQ(LoadSyncState(path), SyncState{});

    SyncState state{"https://dav.example/user/book/", "token\twith\\odd\nbits", {}};
    int n = 0;
    for (const exchange::Contact& c : TrickyContacts())
        state.cards.push_back({"/user/book/" + std::to_string(++n) + ".vcf", "\"e" + std::to_string(n) + "\"",
                               "urn:uuid:" + std::to_string(n), c,
                               "BEGIN:VCARD\r\nNOTE:a\\\\b\\nc\tx\r\n  folded\r\nEND:VCARD\r\n" + c.fields[0]});
    state.cards.push_back({"/user/book/empty.vcf", "", "", {}, {}});
    SaveSyncState(path, state);
    EXPECT_EQ(LoadSyncState(path), state);
}

namespace {

// The quotes are part of the ETag: Card("a", "1", "+1") has the href /user/b/a.vcf, the ETag "1"
// in quotes and the UID urn:uuid:a.
SyncedCard Card(const std::string& name, const std::string& etag, const std::string& phone) {
    SyncedCard card{"/user/b/" + name + ".vcf", "\"" + etag + "\"", "urn:uuid:" + name, {}};
    card.base[exchange::ContactField::LastName] = name;
    card.base[exchange::ContactField::Phone] = phone;
    return card;
}

// A state of three cards, and one sync's changes to it: one card changed, one gone, one new, a new token.
const SyncState kBefore{"http://127.0.0.1/user/b/", "t1", {Card("a", "1", "+1"), Card("b", "1", "+2"),
                                                             Card("c", "1", "+3")}};
// The cards are the ones to add or replace, the last list holds hrefs to remove. The tab in the
// token tests escaping in an appended record too.
const SyncChanges kChanges{"t2\twith a tab", {Card("a", "2", "+1 new"), Card("d", "1", "+4")}, {"/user/b/b.vcf"}};
// The replaced card a keeps its place, b is gone and the new card d stands last.
const SyncState kAfter{"http://127.0.0.1/user/b/", "t2\twith a tab", {Card("a", "2", "+1 new"),
                                                                       Card("c", "1", "+3"), Card("d", "1", "+4")}};

} // namespace

TEST(SyncState, ALaterSyncAppendsItsChangesAndACrashAtAnyByteLeavesTheOldOrTheNewState) {
    TempDir dir;
    const std::string path = dir.File("Data.sync");
    SaveSyncState(path, kBefore);
    const std::string before = ReadText(path);
    Record(path, kChanges);
    const std::string after = ReadText(path);
    ASSERT_GT(after.size(), before.size());
    EXPECT_EQ(after.substr(0, before.size()), before) << "the whole state was written again";
    EXPECT_EQ(LoadSyncState(path), kAfter);

    // The append cut off after any byte, or its place filled with zeros by the file system: the old state,
    // and the next sync's changes go where the complete records end.
    for (std::size_t cut = before.size(); cut < after.size(); ++cut) {
        // Both texts have the length cut. If the old state took 300 bytes and cut is 340, the
        // first keeps 40 bytes of the append and the second has 40 zeros in their place; at the
        // first cut both are just the old file.
        for (const std::string& text : {after.substr(0, cut), before + std::string(cut - before.size(), '\0')}) {
            WriteText(path, text);
            SyncStateFile file = ReadSyncState(path);
            ASSERT_EQ(file.State(), kBefore) << "cut at " << cut;
            // The end is where the complete records stop, not the file size, so the next append
            // replaces the torn tail. If it went after the tail, the result could not equal the
            // uninterrupted file below.
            ASSERT_EQ(file.end, before.size());
            RecordSyncChanges(path, file, kChanges);
            ASSERT_EQ(ReadText(path), after) << "cut at " << cut;
        }
    }
    // The commit record on the disk before the records it ends, as a file system may leave them: not counted.
    std::string unordered = after;
    const std::size_t commit = after.rfind("commit\t");
    // The fill stops before commit - 1, which is the line end of the preceding record, so the
    // commit record still starts a line of its own. Its presence alone must not make the block
    // count.
    std::fill(unordered.begin() + static_cast<std::ptrdiff_t>(before.size()),
              unordered.begin() + static_cast<std::ptrdiff_t>(commit - 1), '\0'); // its line end kept
    WriteText(path, unordered);
    EXPECT_EQ(LoadSyncState(path), kBefore);
    // Puts the complete file back, as the second sync below builds on it.
    WriteText(path, after);

    // A second sync after the first: both blocks count; no changes and the same token write nothing.
    const SyncChanges more{"t3", {Card("b", "5", "+2 back")}, {"/user/b/c.vcf"}};
    // This object is kept after recording, unlike in Record, to check that it follows the file: b
    // returns, c goes and the token moves from t2 to t3.
    SyncStateFile kept = ReadSyncState(path);
    RecordSyncChanges(path, kept, more);
    const SyncState twice{kAfter.addressBook, "t3", {Card("a", "2", "+1 new"), Card("b", "5", "+2 back"),
                                                     Card("d", "1", "+4")}};
    EXPECT_EQ(LoadSyncState(path), twice);
    EXPECT_EQ(kept.State(), twice) << "the state kept in memory is the file's";
    EXPECT_EQ(kept.end, ReadText(path).size());
    const std::string written = ReadText(path);
    Record(path, SyncChanges{"t3", {}, {}});
    EXPECT_EQ(ReadText(path), written);
}

TEST(SyncState, ManyChangesAndOldFilesAreWrittenWholeAgain) {
    TempDir dir;
    const std::string path = dir.File("Data.sync");
    // A file of the first version, as the directory wrote it before the changes were appended.
    WriteText(path, "VNTRSYNC\t1\nbook\thttp://127.0.0.1/user/b/\tt1\n"
                    "card\t/user/b/a.vcf\t\"1\"\turn:uuid:a\ta\t\t\t\t+1\t\t\t\t\t\t\t\t\t\t\t\t\t\t\n"
                    "card\t/user/b/b.vcf\t\"1\"\turn:uuid:b\tb\t\t\t\t+2\t\t\t\t\t\t\t\t\t\t\t\t\t\t\n"
                    "card\t/user/b/c.vcf\t\"1\"\turn:uuid:c\tc\t\t\t\t+3\t\t\t\t\t\t\t\t\t\t\t\t\t\t\n"
                    "end\t3\n");
    EXPECT_EQ(LoadSyncState(path), kBefore);
    Record(path, kChanges);
    EXPECT_TRUE(ReadText(path).starts_with("VNTRSYNC\t3\n"));
    EXPECT_EQ(ReadText(path).find("commit"), std::string::npos);
    EXPECT_EQ(LoadSyncState(path), kAfter);

    // Changes that would outgrow a quarter of the cards (and a margin): the whole state anew, with all of them.
    SyncChanges many{"t9", {}, {}};
    SyncState expected = kAfter;
    expected.syncToken = "t9";
    for (int i = 0; i < 100; ++i) {
        many.cards.push_back(Card("n" + std::to_string(i), "1", std::to_string(i)));
        expected.cards.push_back(many.cards.back());
    }
    SyncStateFile kept = ReadSyncState(path);
    RecordSyncChanges(path, kept, many);
    EXPECT_EQ(ReadText(path).find("commit"), std::string::npos);
    EXPECT_EQ(LoadSyncState(path), expected);
    EXPECT_EQ(kept.State(), expected);
    EXPECT_EQ(kept.end, ReadText(path).size());
    EXPECT_EQ(kept.changeLines, 0u);

    // One of the second version, whose cards have no text, with a block of changes: read with both, and written
    // whole in the present version at the next change rather than appended to.
    const std::string second = "VNTRSYNC\t2\nbook\thttp://127.0.0.1/user/b/\tt1\n"
                               "card\t/user/b/a.vcf\t\"1\"\turn:uuid:a\ta\t\t\t\t+1\t\t\t\t\t\t\t\t\t\t\t\t\t\t\n"
                               "end\t1\n";
    std::string block = "card\t/user/b/c.vcf\t\"1\"\turn:uuid:c\tc\t\t\t\t+3\t\t\t\t\t\t\t\t\t\t\t\t\t\t\n"
                        "commit\tt1\t1\t";
    std::uint64_t h = 14695981039346656037ull; // the block's checksum, as the second version wrote it
    for (unsigned char c : block)
        h = (h ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    WriteText(path, second + block + hex + "\n");
    const SyncState read{kBefore.addressBook, "t1", {kBefore.cards[0], kBefore.cards[2]}};
    EXPECT_EQ(LoadSyncState(path), read);
    Record(path, SyncChanges{"t2", {Card("b", "1", "+2")}, {}});
    EXPECT_TRUE(ReadText(path).starts_with("VNTRSYNC\t3\n"));
    EXPECT_EQ(ReadText(path).find("commit"), std::string::npos);
    EXPECT_EQ(LoadSyncState(path).cards.size(), 3u);
}

TEST(SyncState, CardsAreFoundByHrefAndByValuesAsTheyChange) {
    StateCards cards({Card("a", "1", "+1"), Card("b", "1", "+2"), Card("c", "1", "+3")});
    // Two cards may hold equal contacts under different hrefs, so a lookup by values can give more
    // than one.
    SyncedCard twin = Card("b", "1", "+2");
    twin.href = "/user/b/twin.vcf";
    cards.Put(twin); // the same values as b
    // Just the contact is passed, so the empty ETag of the probe plays no part: b and its twin
    // both match.
    EXPECT_EQ(cards.WithBase(Card("b", "", "+2").base).size(), 2u);
    // Removing or replacing a card must also take its old values out of the lookup; otherwise b,
    // or c with +3, would still be found below.
    cards.Remove("/user/b/b.vcf");
    cards.Put(Card("c", "2", "+3 new"));
    ASSERT_EQ(cards.WithBase(Card("b", "", "+2").base).size(), 1u);
    EXPECT_EQ(cards.WithBase(Card("b", "", "+2").base)[0]->href, "/user/b/twin.vcf");
    EXPECT_TRUE(cards.WithBase(Card("c", "", "+3").base).empty());
    EXPECT_EQ(cards.WithBase(Card("c", "", "+3 new").base).size(), 1u);
    EXPECT_EQ(cards.Find("/user/b/b.vcf"), nullptr);
    // The href was removed above, yet the card is walked between a and c again, not after twin.
    cards.Put(Card("b", "3", "+2 back")); // back in its place
    EXPECT_EQ(cards.size(), 4u);
    std::vector<std::string> order;
    cards.ForEach([&](const SyncedCard& card) { order.push_back(card.href + " " + card.etag); });
    EXPECT_EQ(order, (std::vector<std::string>{"/user/b/a.vcf \"1\"", "/user/b/b.vcf \"3\"", "/user/b/c.vcf \"2\"",
                                               "/user/b/twin.vcf \"1\""}));
    cards.Remove("/user/b/a.vcf");
    // Cards may move when they are compacted, so both lookups are tried again afterwards.
    cards.Compact();
    EXPECT_EQ(cards.Cards(), (std::vector<SyncedCard>{Card("b", "3", "+2 back"), Card("c", "2", "+3 new"), twin}));
    EXPECT_EQ(cards.WithBase(Card("b", "", "+2").base).size(), 1u) << "still found by values";
    EXPECT_EQ(cards.Find("/user/b/a.vcf"), nullptr);
}

TEST(SyncState, RefusesADamagedFileNamingIt) {
    TempDir dir;
    const std::string path = dir.File("Data.sync");
    SyncState state{"http://127.0.0.1/user/b/", "", {{"/user/b/1.vcf", "\"1\"", "u1", {}}}};
    SaveSyncState(path, state);
    const std::string good = ReadText(path);
    Record(path, {"t", {}, {"/user/b/1.vcf"}});
    const std::string block = ReadText(path).substr(good.size());
    const std::string first = "VNTRSYNC\t1" + good.substr(good.find('\n'));
    const std::string cases[] = {
        good.substr(0, good.size() - 1),                    // no line end at the end
        good.substr(0, good.rfind("end")),                  // the end record lost
        "VNTRSYNC\t4" + good.substr(good.find('\n')),       // another format
        "VNTRSYNC\t2" + good.substr(good.find('\n')),       // cards of the present version under an older heading
        first + "card\tx\n",                                // the first version has nothing after the end
        std::string(good).replace(good.find("end\t1"), 5, "end\t2"),
        std::string(good).replace(good.find("\"1\""), 1, "\\q"),
        good + std::string(block).replace(0, 4, "gane") + block, // a block that does not match, with more after it
    };
    for (const std::string& text : cases) {
        WriteText(path, text);
        try {
            LoadSyncState(path);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const platform::Exception& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

TEST(ServerAddress, PlainHttpOnlyToThisComputerWithoutAsking) {
    const std::pair<std::string, AddressSafety> cases[] = {
        {"https://dav.example.org/user/book/", AddressSafety::Secure},
        {"HTTPS://dav.example.org", AddressSafety::Secure},
        {"http://127.0.0.1:5232/user/", AddressSafety::Loopback},
        {"http://127.255.3.4/", AddressSafety::Loopback},
        {"http://localhost:8080/dav", AddressSafety::Loopback},
        {"http://[::1]:5232/", AddressSafety::Loopback},
        {"http://dav.example.org/", AddressSafety::PlainRemote},
        {"http://127.0.0.1.evil.example/", AddressSafety::PlainRemote},
        {"http://127.0.0.256/", AddressSafety::PlainRemote},
        {"http://localhost.example/", AddressSafety::PlainRemote},
        {"http://192.168.1.2/", AddressSafety::PlainRemote},
        {"http://user:pw@127.0.0.1/", AddressSafety::Invalid},
        {"ftp://127.0.0.1/", AddressSafety::Invalid},
        {"http:///path", AddressSafety::Invalid},
        {"dav.example.org", AddressSafety::Invalid},
    };
    for (const auto& [url, safety] : cases)
        EXPECT_EQ(SafetyOf(url), safety) << url;
}

TEST(SyncSummary, SaysWhatWentWhereAndNamesTheCardsThatCouldNotBeRead) {
    SyncCounts counts;
    EXPECT_EQ(SyncSummary(counts), "The directory and the server were already the same.");
    counts.uploaded = 2;
    counts.deletedHere = 1;
    counts.conflicts = 1;
    EXPECT_EQ(SyncSummary(counts),
              "Synchronized: 2 sent to the server, 0 taken from it, 0 deleted there, 1 deleted here, 1 changed on "
              "both sides.");
    counts = SyncCounts{};
    counts.unreadable = {"/user/b/x.vcf"};
    EXPECT_EQ(SyncSummary(counts), "The directory and the server were already the same.\n\n1 card on the server could "
                                   "not be read: /user/b/x.vcf. They have no name, company or mail address the "
                                   "directory could show; they stay on the server as they are.");
    for (int i = 0; i < 11; ++i)
        counts.unreadable.push_back("/user/b/" + std::to_string(i) + ".vcf");
    const std::string many = SyncSummary(counts);
    EXPECT_NE(many.find("12 cards on the server could not be read: /user/b/x.vcf, /user/b/0.vcf, "), std::string::npos)
        << many;
    EXPECT_NE(many.find("/user/b/8.vcf and 2 more."), std::string::npos) << many;
}
