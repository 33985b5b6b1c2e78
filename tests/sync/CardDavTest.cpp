// Two directories and other clients sharing one address book on real CardDAV servers (radicale, xandikos, Cyrus
// and DAViCal, started by the test fixtures on 127.0.0.1), through WinHTTP and XmlLite under Wine.
#include "directory/duplicates/DuplicateGroups.h"
#include "directory/duplicates/GroupMerge.h"
#include "directory/sync/CardDavBook.h"
#include "directory/sync/DavXml.h"
#include "directory/sync/SyncSummary.h"
#include "directory/sync/Synchronize.h"
#include "tests/exchange/TrickyContacts.h"
#include "tests/support/SilentListener.h"
#include "tests/sync/CardDavFixtures.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <random>

using namespace carddav;
using exchange::Contact;
using F = exchange::ContactField;

namespace {

// A server, and whether each directory keeps a session from one sync to the next, as the running program does,
// or starts each sync from its files, as after a start of the program.
struct SyncSetup {
    DavServer server;
    bool session;
};

inline std::ostream& operator<<(std::ostream& out, const SyncSetup& setup) {
    return out << setup.server << (setup.session ? ", a session kept" : ", each sync afresh");
}

// Each test on each server, both ways, in an address book of its own.
class CardDavTest : public testing::TestWithParam<SyncSetup> {
protected:
    void SetUp() override {
        const DavServer& server = GetParam().server;
        ASSERT_FALSE(server.url.empty()) << "no " << server.name << ": its fixture did not start it";
        std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        test.erase(test.find('/')); // the setup's name
        url = server.url + server.books + "test-" + test + "-" + std::to_string(GetCurrentProcessId()) + "/";
        ASSERT_EQ(MakeAddressBook(http, url), 201);
    }

    SyncCounts Sync(Directory& d, const ConflictChoice& choose = {}) {
        CardDavBook book(http, url);
        return Synchronize(
            *d.data, book,
            choose ? choose
                   : [this](const Contact&, const Contact&) {
                         ADD_FAILURE() << "an unexpected conflict";
                         return true;
                     },
            {}, Session(d));
    }

    SyncSession* Session(Directory& d) { return GetParam().session ? &d.session : nullptr; }

    // What another client does: a card written straight to the server.
    std::string PutCard(const std::string& name, const std::string& vcard, const std::string& ifMatch = {}) {
        CardDavBook book(http, url);
        return book.Put(book.Path() + name, vcard, ifMatch).etag;
    }

    std::vector<std::pair<std::string, std::string>> ServerCards() {
        CardDavBook book(http, url);
        std::vector<std::string> hrefs;
        for (const auto& entry : book.List(token))
            hrefs.push_back(entry.first);
        return book.Fetch(hrefs);
    }

    HttpClient http{"user", "any"};
    std::string token; // the sync token of a listing, unused
    std::string url;
};

INSTANTIATE_TEST_SUITE_P(Servers, CardDavTest,
                         testing::Values(SyncSetup{Radicale(), false}, SyncSetup{Radicale(), true},
                                         SyncSetup{Xandikos(VNTR_XANDIKOS_DIR), false},
                                         SyncSetup{Xandikos(VNTR_XANDIKOS_DIR), true},
                                         SyncSetup{Cyrus(VNTR_CYRUS_DIR), false}, SyncSetup{Cyrus(VNTR_CYRUS_DIR), true},
                                         SyncSetup{Davical(VNTR_DAVICAL_DIR), false},
                                         SyncSetup{Davical(VNTR_DAVICAL_DIR), true}),
                         [](const testing::TestParamInfo<SyncSetup>& setup) {
                             return setup.param.server.name + (setup.param.session ? "_kept" : "_fresh");
                         });

const Contact kAda = Person("Ada", "Lovelace", "ada@example.org", "+44 1");
const Contact kBob = Person("Bob", "Builder", "bob@example.org");
const Contact kCy = Person("Cy", "Twombly", "cy@example.org");

} // namespace

TEST_P(CardDavTest, TwoDirectoriesShareOneAddressBook) {
    Directory a, b;
    a.Add(kAda);
    a.Add(kBob);
    b.Add(kBob); // already on both sides before the first sync: one contact, not two
    b.Add(kCy);

    EXPECT_EQ(Sync(a).uploaded, 2u);
    const SyncCounts first = Sync(b);
    EXPECT_EQ(first.uploaded, 1u);
    EXPECT_EQ(first.downloaded, 1u);
    Sync(a);
    const std::vector<Contact> all = {kBob, kAda, kCy}; // by last name
    EXPECT_EQ(a.Contacts(), all);
    EXPECT_EQ(b.Contacts(), all);
    EXPECT_EQ(ServerCards().size(), 3u);

    // Nothing changed: nothing goes either way, so each contact kept its identity through saves and loads.
    const SyncCounts idle = Sync(b);
    EXPECT_EQ(idle.uploaded + idle.downloaded + idle.deletedHere + idle.deletedThere, 0u);

    // An edit on one side, a deletion on the other.
    const Contact adaMoved = Person("Ada", "King", "ada@example.org", "+44 2");
    a.Change("ada@example.org", &adaMoved);
    b.Change("bob@example.org", nullptr);
    EXPECT_EQ(Sync(a).uploaded, 1u);
    const SyncCounts both = Sync(b);
    EXPECT_EQ(both.downloaded, 1u);
    EXPECT_EQ(both.deletedThere, 1u);
    EXPECT_EQ(Sync(a).deletedHere, 1u);
    EXPECT_EQ(a.Contacts(), (std::vector<Contact>{adaMoved, kCy}));
    EXPECT_EQ(b.Contacts(), a.Contacts());
    EXPECT_EQ(ServerCards().size(), 2u);

    // A conflict: the user sees both versions and keeps the server's here.
    const Contact cyA = Person("Cy", "Twombly", "cy@example.org", "111");
    const Contact cyB = Person("Cy", "Twombly", "cy@example.org", "222");
    a.Change("cy@example.org", &cyA);
    b.Change("cy@example.org", &cyB);
    Sync(a);
    int asked = 0;
    const SyncCounts conflict = Sync(b, [&](const Contact& local, const Contact& server) {
        ++asked;
        EXPECT_EQ(local, cyB);
        EXPECT_EQ(server, cyA);
        return false;
    });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(conflict.conflicts, 1u);
    EXPECT_EQ(b.Contacts(), (std::vector<Contact>{adaMoved, cyA}));
    const SyncCounts settled = Sync(a);
    EXPECT_EQ(settled.uploaded + settled.downloaded, 0u);
}

// Two contacts of one person merged on one directory: the server gets the kept one as one changed card and
// loses the other, and the second directory ends with the one contact, which no later sync brings back twice.
TEST_P(CardDavTest, MergedDuplicatesAreOneContactOnEverySide) {
    Directory a, b;
    const Contact jon = Person("Jon", "Smith", "jon@example.org", "020 7946 0958");
    Contact jonathan = Person("Jonathan", "Smith", "JON@example.org");
    jonathan[F::City] = "Leeds";
    a.Add(jon);
    a.Add(jonathan);
    a.Add(kCy);
    EXPECT_EQ(Sync(a).uploaded, 3u);
    EXPECT_EQ(Sync(b).downloaded, 3u);

    Contact merged;
    {
        dataset::DataSet& table = a.data->DataSet();
        const exchange::TableFields fields(table);
        const duplicates::ContactSnapshot snapshot(table, fields);
        duplicates::SearchProgress progress;
        const auto groups = duplicates::FindDuplicates(snapshot, progress);
        ASSERT_TRUE(groups && groups->size() == 1u);
        std::vector<dataset::DataSet::RecordKey> records;
        for (const std::uint32_t c : (*groups)[0].contacts)
            records.push_back(snapshot.KeyOf(c));
        duplicates::GroupMerge merge(duplicates::ContactsOf(table, fields, records));
        for (duplicates::FieldChoice& choice : merge.Choices())
            if (choice.field == F::FirstName)
                choice.chosen = 1;
        merged = merge.Result();
        ASSERT_TRUE(duplicates::ApplyMerge(table, fields, records, merged));
        a.data->Save();
    }
    EXPECT_EQ(merged, [&] {
        Contact c = Person("Jonathan", "Smith", "jon@example.org", "020 7946 0958");
        c[F::City] = "Leeds";
        return c;
    }());

    const SyncCounts sent = Sync(a);
    EXPECT_EQ(sent.uploaded, 1u);
    EXPECT_EQ(sent.deletedThere, 1u);
    EXPECT_EQ(ServerCards().size(), 2u);
    const SyncCounts taken = Sync(b);
    EXPECT_EQ(taken.downloaded, 1u);
    EXPECT_EQ(taken.deletedHere, 1u);
    const std::vector<Contact> both = {merged, kCy}; // by last name
    EXPECT_EQ(b.Contacts(), both);
    for (Directory* d : {&a, &b}) {
        const SyncCounts idle = Sync(*d);
        EXPECT_EQ(idle.uploaded + idle.downloaded + idle.deletedHere + idle.deletedThere, 0u);
    }
    EXPECT_EQ(a.Contacts(), both);
    EXPECT_EQ(ServerCards().size(), 2u);
}

// A quick search typed in the grid shows fewer rows; the sync still has every contact, and so does the server.
TEST_P(CardDavTest, AQuickSearchTypedHidesNoContactFromTheSync) {
    Directory a;
    a.Add(kAda);
    a.Add(kBob);
    a.Add(kCy);
    Sync(a);
    dataset::DataSet& table = a.data->DataSet();
    table.SetQuickSearch("Ada");
    ASSERT_EQ(table.RecordCount(), 1);
    const SyncCounts idle = Sync(a);
    EXPECT_EQ(idle.uploaded + idle.downloaded + idle.deletedHere + idle.deletedThere, 0u);
    EXPECT_EQ(table.QuickSearchText(), "Ada");
    EXPECT_EQ(table.RecordCount(), 1) << "the rows the user had";
    EXPECT_EQ(ServerCards().size(), 3u);
    EXPECT_EQ(a.Contacts(), (std::vector<Contact>{kBob, kAda, kCy}));
}

// Cards coming in, changing and going while a quick search and a filter narrow the rows: the sync ends as it
// would without them, and the rows the user had stay narrowed so.
TEST_P(CardDavTest, CardsComeInWhileAQuickSearchAndAFilterNarrowTheRows) {
    Directory a, other;
    a.Add(kAda);
    a.Add(kBob);
    Sync(a);
    Sync(other);
    dataset::DataSet& table = a.data->DataSet();
    table.SetFilter("LastName = 'L*'");
    table.SetFiltered(true);
    table.SetQuickSearch("Ada");
    ASSERT_EQ(table.RecordCount(), 1);
    const Contact bobMoved = Person("Bob", "Builder", "bob@example.org", "+1 2");
    other.Add(kCy);
    other.Change("bob@example.org", &bobMoved);
    Sync(other);
    const SyncCounts taken = Sync(a);
    EXPECT_EQ(taken.downloaded, 2u);
    EXPECT_EQ(table.RecordCount(), 1) << "the rows the user had";
    EXPECT_EQ(a.Contacts(), (std::vector<Contact>{bobMoved, kAda, kCy}));
    other.Change("cy@example.org", nullptr);
    Sync(other);
    EXPECT_EQ(Sync(a).deletedHere, 1u);
    const SyncCounts idle = Sync(a);
    EXPECT_EQ(idle.uploaded + idle.downloaded + idle.deletedHere + idle.deletedThere, 0u);
    EXPECT_EQ(table.QuickSearchText(), "Ada");
    EXPECT_TRUE(table.Filtered());
    EXPECT_EQ(a.Contacts(), (std::vector<Contact>{bobMoved, kAda}));
}

TEST_P(CardDavTest, ACardOfAnotherClientShowsUpAndKeepsItsUid) {
    PutCard("other-1.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:other-client-1\r\nFN:Dora Explorer\r\n"
                           "N:Explorer;Dora;;;\r\nORG:Maps Inc.\r\nEMAIL;TYPE=INTERNET:dora@example.org\r\n"
                           "TEL;TYPE=WORK:+1 555 0100\r\nEND:VCARD\r\n");
    Directory a;
    EXPECT_EQ(Sync(a).downloaded, 1u);
    std::vector<Contact> got = a.Contacts();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0][F::FirstName], "Dora");
    EXPECT_EQ(got[0][F::LastName], "Explorer");
    EXPECT_EQ(got[0][F::Company], "Maps Inc.");
    EXPECT_EQ(got[0][F::Mail], "dora@example.org");
    EXPECT_EQ(got[0][F::Phone], "+1 555 0100");

    Contact edited = got[0];
    edited[F::City] = "Zürich";
    a.Change("dora@example.org", &edited);
    EXPECT_EQ(Sync(a).uploaded, 1u);
    const auto cards = ServerCards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_TRUE(cards[0].first.ends_with("/other-1.vcf")) << cards[0].first;
    EXPECT_EQ(UidOfCard(cards[0].second), "other-client-1");
    EXPECT_NE(cards[0].second.find("Zürich"), std::string::npos) << cards[0].second;
}

namespace {

// A card's text without its logical line (continuations included) that starts with `start`.
std::string Without(const std::string& card, const std::string& start) {
    const std::size_t from = card.find("\r\n" + start);
    if (from == std::string::npos)
        return card;
    std::size_t to = card.find("\r\n", from + 2);
    while (to != std::string::npos && to + 2 < card.size() && card[to + 2] == ' ')
        to = card.find("\r\n", to + 2);
    return card.substr(0, from) + card.substr(to);
}

// Writes the sync state's records again as the first version wrote them: its heading, and no card's text.
void WriteAsFirstVersion(const std::string& statePath) {
    SaveSyncState(statePath, LoadSyncState(statePath)); // the whole state alone, as the first version had it
    const std::string written = Bytes(statePath);
    std::string old = "VNTRSYNC\t1\n";
    for (std::size_t at = written.find('\n') + 1; at < written.size();) {
        const std::size_t end = written.find('\n', at);
        const std::string line = written.substr(at, end - at);
        old += (line.starts_with("card\t") ? line.substr(0, line.rfind('\t')) : line) + "\n";
        at = end + 1;
    }
    platform::ReplacingFile file(statePath);
    file.Write(old.data(), old.size());
    file.Commit();
}

} // namespace

// A card another client wrote (python3-vobject) with much the directory has no field for: an edit here changes
// its line of the address, and every other byte on the server stays as it was.
TEST_P(CardDavTest, AnEditHereChangesOnlyItsLineOfACardOfAnotherClient) {
    const std::string written = Bytes(VNTR_VOBJECT_CARD);
    ASSERT_NE(written.find("X-COMPILER"), std::string::npos) << "the fixture wrote no card";
    PutCard("grace.vcf", written);
    // The card's bytes as the server keeps them, by a plain GET.
    const auto stored = [&] {
        return http.Send({"GET", GetParam().server.url + CardDavBook(http, url).Path() + "grace.vcf", {}, {}}).body;
    };
    const std::string before = stored();
    for (const char* kept : {"NOTE:", "BDAY:", "PHOTO;", "amazing.grace@example.net", "CATEGORIES:", "X-COMPILER:"})
        ASSERT_NE(before.find(kept), std::string::npos) << kept << " in " << before;

    Directory a;
    EXPECT_EQ(Sync(a).downloaded, 1u);
    ASSERT_EQ(a.Contacts().size(), 1u);
    Contact grace = a.Contacts()[0];
    EXPECT_EQ(grace[F::City], "Arlington");
    // The city changed here and synced: on the server, the address's line has it and every other byte is as it was.
    const auto moveTo = [&](const std::string& city) {
        grace[F::City] = city;
        a.Change("grace@example.org", &grace);
        EXPECT_EQ(Sync(a).uploaded, 1u);
        const std::string after = stored();
        EXPECT_EQ(Without(after, "ADR"), Without(before, "ADR"));
        EXPECT_NE(after.find("\r\nADR;TYPE=WORK:;;1 Harbour Road;" + city + ";VA;22201;USA\r\n"), std::string::npos)
            << after;
        EXPECT_EQ(ServerCards().size(), 1u);
    };
    moveTo("Bath");
    // The same from a sync state of an older version, which kept no card's text: the card is read first.
    WriteAsFirstVersion(SyncStatePath(a.data->FileName()));
    moveTo("Wells");
    // A second directory takes it in with the city of the edit, and the sync after finds nothing to do.
    Directory b;
    EXPECT_EQ(Sync(b).downloaded, 1u);
    EXPECT_EQ(b.Contacts(), std::vector<Contact>{grace});
    const SyncCounts idle = Sync(a);
    EXPECT_EQ(idle.uploaded + idle.downloaded, 0u);
}

// Cards that still have no name, company or mail after the reader are not taken in as blank rows, and are
// named in the summary; a blank row an older version made of one is never a reason to delete the card, and
// one whose card reads now is filled in.
TEST_P(CardDavTest, ACardWithoutNameCompanyOrMailStaysOnTheServerAndIsNamed) {
    const std::string nameless =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:nameless-1\r\nFN:\r\nN:;;;;\r\nNICKNAME:Bobby\r\nNOTE:keep me\r\n"
        "END:VCARD\r\n";
    const std::string phoneOnly = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:phone-1\r\nFN: \r\nN:;;;;\r\n"
                                  "TEL:+1 555 0199\r\nNOTE:the plumber\r\nEND:VCARD\r\n";
    PutCard("nameless.vcf", nameless);
    PutCard("phone.vcf", phoneOnly);
    std::map<std::string, std::string> stored; // as the server keeps them (radicale orders the lines anew)
    for (const auto& [href, text] : ServerCards())
        stored[href] = text;
    Directory a;
    a.Add(kAda);
    const SyncCounts first = Sync(a);
    CardDavBook book(http, url);
    const std::vector<std::string> unreadable = {book.Path() + "nameless.vcf", book.Path() + "phone.vcf"};
    EXPECT_EQ(first.downloaded, 0u);
    EXPECT_EQ(first.unreadable, unreadable);
    EXPECT_NE(SyncSummary(first).find("2 cards on the server could not be read: " + unreadable[0] + ", " +
                                      unreadable[1]),
              std::string::npos)
        << SyncSummary(first);
    EXPECT_EQ(a.Contacts(), std::vector<Contact>{kAda});

    // What an older version left: each card taken in as a blank row, and the bookkeeping of that.
    PutCard("bob.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:bob-1\r\nFN:Bob\r\nN:;;;;\r\nNOTE:n\r\nEND:VCARD\r\n");
    Contact phone;
    phone[F::Phone] = "+1 555 0199";
    const std::string statePath = SyncStatePath(a.data->FileName());
    SyncState state = LoadSyncState(statePath);
    const ServerListing listing = book.List(token);
    state.cards.push_back({unreadable[0], listing.at(unreadable[0]), "nameless-1", {}, {}});
    state.cards.push_back({unreadable[1], listing.at(unreadable[1]), "phone-1", phone, {}});
    state.cards.push_back({book.Path() + "bob.vcf", listing.at(book.Path() + "bob.vcf"), "bob-1", {}, {}});
    state.syncToken.clear();
    SaveSyncState(statePath, state);
    a.Add(Contact{});
    a.Add(Contact{});
    a.Add(phone);

    // The blank rows stay; the one whose card reads now is filled in.
    const SyncCounts again = Sync(a);
    EXPECT_EQ(again.downloaded, 1u);
    EXPECT_EQ(again.deletedThere, 0u);
    EXPECT_EQ(again.unreadable, unreadable);
    Contact bob;
    bob[F::LastName] = "Bob";
    EXPECT_EQ(a.Contacts(), (std::vector<Contact>{Contact{}, phone, bob, kAda}));

    // The user deletes the blank row: the card stays on the server as it was. (A sync of a kept session looks
    // only at the cards of what changed.)
    a.Change("", nullptr);
    const SyncCounts deleted = Sync(a);
    EXPECT_EQ(deleted.deletedThere, 0u);
    EXPECT_EQ(deleted.unreadable.at(0), unreadable[0]);
    std::map<std::string, std::string> cards;
    for (const auto& [href, text] : ServerCards())
        cards[href] = text;
    EXPECT_EQ(cards.size(), 4u);
    EXPECT_EQ(cards[unreadable[0]], stored[unreadable[0]]);
    EXPECT_EQ(cards[unreadable[1]], stored[unreadable[1]]);
    EXPECT_EQ(a.Contacts(), (std::vector<Contact>{phone, bob, kAda}));
}

namespace {

// DAViCal 1.1.12 stores a card as it renders it anew, and two escapes do not survive that (seen in its stored
// text, by a plain GET): "\;" inside a part of N becomes ";", which splits the part, and the "\\" of a
// backslash before an "n" becomes "\\\n", a backslash and a line break. Every other value comes back as sent.
void DavicalRewrites(Contact& c) {
    for (const F field : {F::FirstName, F::LastName})
        std::replace(c[field].begin(), c[field].end(), ';', ' ');
    for (std::size_t at = 0; (at = c[F::Title].find("\\n", at)) != std::string::npos; at += 3)
        c[F::Title].replace(at, 2, "\\\r\n");
}

} // namespace

TEST_P(CardDavTest, TrickyValuesComeBackExactlyThroughTheServer) {
    Directory a, b;
    const exchange::TableFields fields(a.data->DataSet());
    std::map<std::string, std::size_t> cut;
    for (const Contact& c : TrickyContacts()) {
        Contact fitting = c;
        exchange::CutToFields(fitting, fields, cut);
        if (fitting == c) // values the table cuts are the table's own tests' business
            a.Add(c);
    }
    Sync(a);
    Sync(b);
    // All but the card's path, which stays on the computer whose card it is.
    std::vector<Contact> want = a.Contacts();
    for (Contact& c : want) {
        c[F::ExeName].clear();
        if (GetParam().server.name == "davical")
            DavicalRewrites(c);
    }
    EXPECT_EQ(b.Contacts(), want);
    EXPECT_NE(a.Contacts(), want);
    const SyncCounts again = Sync(a);
    EXPECT_EQ(again.uploaded + again.downloaded, 0u);
}

// A path on another computer means nothing here: a contact's card path is neither sent nor taken from the
// server, and a card coming down over the contact keeps the path it has, with no conflict about it.
TEST_P(CardDavTest, TheCardPathStaysOnThisComputer) {
    Directory a, b;
    Contact ada = kAda;
    ada[F::ExeName] = "C:\\Cards\\ada.exe";
    a.Add(ada);
    EXPECT_EQ(Sync(a).uploaded, 1u);
    const auto sent = ServerCards();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].second.find("X-VANTORO-CARD"), std::string::npos) << sent[0].second;

    // Another client changes the phone and adds a path of its choosing.
    std::string card = sent[0].second;
    card.replace(card.find("+44 1"), 5, "+44 9");
    card.insert(card.find("END:VCARD"), "X-VANTORO-CARD:C:\\\\windows\\\\system32\\\\notepad.exe\r\n");
    const std::string name = sent[0].first.substr(sent[0].first.rfind('/') + 1);
    PutCard(name, card, CardDavBook(http, url).List(token).at(sent[0].first));
    EXPECT_EQ(Sync(a).downloaded, 1u);
    ada[F::Phone] = "+44 9";
    EXPECT_EQ(a.Contacts(), std::vector<Contact>{ada});
    const SyncCounts again = Sync(a);
    EXPECT_EQ(again.uploaded + again.downloaded, 0u);

    EXPECT_EQ(Sync(b).downloaded, 1u);
    ada[F::ExeName].clear();
    EXPECT_EQ(b.Contacts(), std::vector<Contact>{ada});
}

TEST_P(CardDavTest, AChangeOnTheServerDuringASyncStopsItAndTheNextSyncAsks) {
    Directory a;
    a.Add(kAda);
    Sync(a);
    const auto before = ServerCards();
    ASSERT_EQ(before.size(), 1u);
    const std::string href = before[0].first.substr(before[0].first.rfind('/') + 1);

    const Contact mine = Person("Ada", "Lovelace", "ada@example.org", "mine");
    a.Change("ada@example.org", &mine);
    const std::string stateBefore = Bytes(SyncStatePath(a.data->FileName()));
    // Another client writes the card while this sync runs, after the listing: the upload gets 412.
    CardDavBook book(http, url);
    bool written = false;
    try {
        Synchronize(
            *a.data, book, [](const Contact&, const Contact&) { return true; },
            [&](const SyncStep&) {
                if (!written) {
                    written = true;
                    std::string card = before[0].second;
                    card.replace(card.find("+44 1"), 5, "+44 9");
                    EXPECT_NO_THROW(
                        PutCard(href, card, CardDavBook(http, url).List(token).at(before[0].first)));
                }
                return true;
            },
            Session(a));
        ADD_FAILURE() << "the sync went on over the other client's change";
    } catch (const SyncError& e) {
        EXPECT_NE(std::string(e.what()).find("changed on the server meanwhile"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(Bytes(SyncStatePath(a.data->FileName())), stateBefore);

    int asked = 0;
    Sync(a, [&](const Contact& local, const Contact& server) {
        ++asked;
        EXPECT_EQ(local[F::Phone], "mine");
        EXPECT_EQ(server[F::Phone], "+44 9");
        return true;
    });
    EXPECT_EQ(asked, 1);
    const auto cards = ServerCards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_NE(cards[0].second.find("mine"), std::string::npos);
}

// A sync stopped at a safe point while it sends (Cancel in the window) leaves Data.dat and Data.sync as they
// were; the card that reached the server is recognised by the next sync, which sends the rest and nothing
// twice.
TEST_P(CardDavTest, ASyncStoppedWhileSendingChangesNothingHereAndTheNextOneFinishes) {
    Directory a;
    a.Add(kAda);
    a.Add(kBob);
    a.Add(kCy);
    const std::string table = Bytes(a.data->FileName());
    const std::string statePath = SyncStatePath(a.data->FileName());
    const std::string state = Bytes(statePath);
    CardDavBook book(http, url);
    EXPECT_THROW(Synchronize(
                     *a.data, book, [](const Contact&, const Contact&) { return true; },
                     [](const SyncStep& step) { return !(step.stage == SyncStage::Sending && step.done == 1); },
                     Session(a)),
                 SyncError);
    EXPECT_EQ(ServerCards().size(), 1u);
    EXPECT_EQ(Bytes(a.data->FileName()), table);
    EXPECT_EQ(Bytes(statePath), state);

    Sync(a);
    EXPECT_EQ(ServerCards().size(), 3u);
    const SyncCounts idle = Sync(a);
    EXPECT_EQ(idle.uploaded + idle.downloaded + idle.deletedHere + idle.deletedThere, 0u);
    EXPECT_EQ(a.Contacts(), (std::vector<Contact>{kBob, kAda, kCy}));
    Directory b;
    Sync(b);
    EXPECT_EQ(b.Contacts(), (std::vector<Contact>{kBob, kAda, kCy}));
}

// The program answers messages while a sync runs: a contact posted here meanwhile (after the sync read the table)
// is not part of that sync, and goes with the next one.
TEST_P(CardDavTest, AContactPostedHereDuringASyncGoesWithTheNextOne) {
    Directory a;
    a.Add(kAda);
    a.Add(kBob);
    Sync(a);
    const Contact adaMoved = Person("Ada", "Lovelace", "ada@example.org", "+44 2");
    const Contact bobMoved = Person("Bob", "Builder", "bob@example.org", "+1 2");
    a.Change("bob@example.org", &bobMoved); // so that the sync has something to send
    CardDavBook book(http, url);
    bool posted = false;
    const SyncCounts during = Synchronize(
        *a.data, book, [](const Contact&, const Contact&) { return true; },
        [&](const SyncStep&) {
            if (!posted) {
                posted = true;
                dataset::DataSet& table = a.data->DataSet();
                const exchange::TableFields fields(table);
                exchange::StoredOrder all(table);
                for (int row = 0; row < table.RecordCount(); ++row)
                    if (table.RowText(row, fields.Index(F::Mail)) == "ada@example.org") {
                        table.MoveTo(row);
                        table.Edit();
                        exchange::ReplaceContact(table, fields, adaMoved);
                        table.Post();
                    }
            }
            return true;
        },
        Session(a));
    EXPECT_EQ(during.uploaded, 1u);
    const SyncCounts next = Sync(a);
    EXPECT_EQ(next.uploaded, 1u) << "the edit made during the last sync";
    Directory b;
    Sync(b);
    EXPECT_EQ(b.Contacts(), (std::vector<Contact>{bobMoved, adaMoved}));
}

// The sync keeps a token from after its own writes only when nobody else wrote meanwhile: a card another
// client writes during the sync must still come with the next one.
TEST_P(CardDavTest, ACardAnotherClientWritesDuringASyncComesWithTheNextOne) {
    Directory a;
    a.Add(kAda);
    a.Add(kBob);
    CardDavBook book(http, url);
    bool written = false;
    const SyncCounts first = Synchronize(
        *a.data, book, [](const Contact&, const Contact&) { return true; },
        [&](const SyncStep&) {
            if (!written) { // after the listing, before the uploads
                written = true;
                EXPECT_NO_THROW(PutCard("cy.vcf",
                                        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:cy-1\r\nFN:Cy Twombly\r\n"
                                        "N:Twombly;Cy;;;\r\nEMAIL:cy@example.org\r\nEND:VCARD\r\n"));
            }
            return true;
        },
        Session(a));
    EXPECT_EQ(first.uploaded, 2u);
    EXPECT_EQ(first.downloaded, 0u);
    EXPECT_TRUE(LoadSyncState(SyncStatePath(a.data->FileName())).syncToken.empty());
    EXPECT_EQ(Sync(a).downloaded, 1u);
    EXPECT_EQ(a.Contacts(), (std::vector<Contact>{kBob, kAda, kCy}));
    const SyncCounts idle = Sync(a);
    EXPECT_EQ(idle.uploaded + idle.downloaded + idle.deletedHere + idle.deletedThere, 0u);
    EXPECT_FALSE(LoadSyncState(SyncStatePath(a.data->FileName())).syncToken.empty());
}

TEST(CardDavFaultTest, ServerDownOrSilentIsAClearMessageAndChangesNothing) {
    Directory a;
    a.Add(kAda);
    // A port nobody listens on, and one that accepts connections but never answers.
    SilentListener silent;
    ASSERT_TRUE(silent.Listening());
    const std::string silentUrl = silent.Url("/user/b/");
    const std::string downUrl = silent.UrlNobodyListensOn("/user/b/");

    const std::pair<std::string, std::string> cases[] = {{downUrl, "cannot be reached"},
                                                         {silentUrl, "did not answer in time"}};
    for (const auto& [where, message] : cases) {
        HttpClient quick("user", "secret-password", 1000);
        CardDavBook book(quick, where);
        try {
            Synchronize(*a.data, book, {});
            ADD_FAILURE() << where;
        } catch (const SyncError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find("secret-password"), std::string::npos);
        }
        EXPECT_FALSE(platform::FileExists(SyncStatePath(a.data->FileName())));
        EXPECT_EQ(a.Contacts(), std::vector<Contact>{kAda});
    }
}

TEST(CardDavDiscoveryTest, FindsTheAddressBookFromRadicaleAlone) {
    const std::string user = "finder" + std::to_string(GetCurrentProcessId());
    HttpClient as(user, "any");
    const std::string server = RadicaleUrl();
    const std::string book = server + "/" + user + "/contacts/";
    ASSERT_EQ(MakeAddressBook(as, book), 201);
    EXPECT_EQ(DiscoverAddressBook(as, server), book);
    EXPECT_EQ(DiscoverAddressBook(as, server + "/"), book);
    EXPECT_EQ(DiscoverAddressBook(as, book), book);
    EXPECT_THROW(DiscoverAddressBook(as, server + "/nobody-here/"), SyncError);
}

// xandikos has one principal, whose address book home holds its default address book ("addressbook") and the
// tests' own ("test-..."), which sort after it.
TEST(CardDavDiscoveryTest, FindsTheAddressBookFromXandikosAlone) {
    HttpClient http("user", "any");
    const std::string server = Xandikos(VNTR_XANDIKOS_DIR).url;
    ASSERT_FALSE(server.empty()) << "no xandikos: its fixture did not start it";
    const std::string book = server + "/user/contacts/addressbook/";
    EXPECT_EQ(DiscoverAddressBook(http, server), book);
    EXPECT_EQ(DiscoverAddressBook(http, server + "/"), book);
    EXPECT_EQ(DiscoverAddressBook(http, server + "/user/"), book);
    EXPECT_EQ(DiscoverAddressBook(http, server + "/.well-known/carddav"), book); // a redirect to its root
    EXPECT_EQ(DiscoverAddressBook(http, book), book);
    // xandikos tells of a missing address as a multistatus whose one response is "404 Not Found".
    EXPECT_THROW(DiscoverAddressBook(http, server + "/nobody-here/"), SyncError);
}

// What a user of Cyrus or DAViCal types: the server's root, the well-known address, or the book itself. Cyrus
// answers /.well-known/carddav with a redirect to /dav/; for DAViCal it is caldav.php that answers it (the web
// server's rule). Each finds the user's default address book, which sorts before the tests' own.
TEST(CardDavDiscoveryTest, FindsTheAddressBookFromCyrusAndDavicalAlone) {
    HttpClient http("user", "any");
    for (const auto& [server, book] : {std::pair{Cyrus(VNTR_CYRUS_DIR), std::string("Default/")},
                                       std::pair{Davical(VNTR_DAVICAL_DIR), std::string("addresses/")}}) {
        ASSERT_FALSE(server.url.empty()) << "no " << server.name << ": its fixture did not start it";
        const std::string found = server.url + server.books + book;
        for (const std::string& typed : {server.url, server.url + "/", server.url + "/.well-known/carddav", found})
            EXPECT_EQ(DiscoverAddressBook(http, typed), found) << typed;
        EXPECT_THROW(DiscoverAddressBook(http, server.url + server.books + "nobody-here/"), SyncError)
            << server.name;
    }
}

TEST_P(CardDavTest, TheServerTellsOnlyWhatChangedSinceTheLastSync) {
    Directory a;
    a.Add(kAda);
    a.Add(kBob);
    Sync(a);
    const SyncState state = LoadSyncState(SyncStatePath(a.data->FileName()));
    ASSERT_FALSE(state.syncToken.empty()) << "the server keeps sync tokens";

    // Another client adds a card, changes one and deletes the other.
    CardDavBook book(http, url);
    ServerListing then;
    for (const SyncedCard& card : state.cards)
        then.emplace(card.href, card.etag);
    PutCard("new.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:n1\r\nFN:Cy\r\nN:Twombly;Cy;;;\r\nEND:VCARD\r\n");
    const SyncedCard& ada = state.cards[0].base == kAda ? state.cards[0] : state.cards[1];
    const SyncedCard& bob = state.cards[0].base == kAda ? state.cards[1] : state.cards[0];
    const auto fetched = book.Fetch({ada.href});
    ASSERT_EQ(fetched.size(), 1u);
    std::string newer = fetched[0].second; // a new version: a property the directory has no field for
    newer.insert(newer.find("END:VCARD"), "NOTE:seen by another client\n");
    PutCard(ada.href.substr(ada.href.rfind('/') + 1), newer, ada.etag);
    book.Delete(bob.href, bob.etag);

    std::string syncToken = state.syncToken;
    ServerChanges changes;
    ASSERT_TRUE(book.Changes(syncToken, changes));
    EXPECT_EQ(changes.size(), 3u) << "the card added, the one changed and the one deleted";
    ApplyServerChanges(then, changes);
    EXPECT_NE(syncToken, state.syncToken);
    std::string listed;
    EXPECT_EQ(then, book.List(listed));
    EXPECT_EQ(syncToken, listed);

    std::string unknown = state.syncToken; // of the server's form, but never given
    ServerChanges none;
    if (GetParam().server.name == "davical") {
        // DAViCal takes a token it never gave for its first one ("data:,0") and answers with every card, as
        // added: the sync then compares them all, and a card deleted meanwhile would not be told.
        unknown = "data:,99999999";
        EXPECT_TRUE(book.Changes(unknown, none));
        EXPECT_EQ(none.size(), then.size());
    } else {
        unknown.replace(unknown.size() - 8, 8, "00000000");
        EXPECT_FALSE(book.Changes(unknown, none));
        EXPECT_TRUE(none.empty());
    }

    const SyncCounts counts = Sync(a);
    EXPECT_EQ(counts.downloaded, 2u); // the new card, and Ada's new version
    EXPECT_EQ(counts.uploaded, 0u);
    EXPECT_EQ(counts.deletedHere, 1u);
    EXPECT_EQ(a.Contacts(), (std::vector<Contact>{kAda, Person("Cy", "Twombly", "")}));
}

// A later sync writes what changed: Data.dat only when something came in, Data.sync's changes after its
// records; a state file of the first version still syncs, and the state the appended changes make is the one a
// first sync of the same address book makes.
TEST_P(CardDavTest, ALaterSyncWritesOnlyWhatChangedAndAnOldStateFileStillSyncs) {
    Directory a;
    a.Add(kAda);
    a.Add(kBob);
    a.Add(kCy);
    Sync(a);
    const std::string statePath = SyncStatePath(a.data->FileName());
    ASSERT_TRUE(Bytes(statePath).starts_with("VNTRSYNC\t3\n"));
    WriteAsFirstVersion(statePath);

    const Contact bobMoved = Person("Bob", "Builder", "bob@example.org", "+1 9");
    a.Change("bob@example.org", &bobMoved);
    const platform::FileVersion table = platform::VersionOf(a.data->FileName());
    const SyncCounts sent = Sync(a);
    EXPECT_EQ(sent.uploaded + sent.downloaded + sent.deletedHere + sent.deletedThere, 1u);
    EXPECT_EQ(platform::VersionOf(a.data->FileName()), table) << "Data.dat written with nothing to save";
    const std::string whole = Bytes(statePath);
    EXPECT_TRUE(whole.starts_with("VNTRSYNC\t3\n"));

    // Another client changes Cy's mail: taken here, the table saved, the state's change appended.
    for (auto& [href, text] : ServerCards())
        if (text.find("cy@example.org") != std::string::npos) {
            text.replace(text.find("cy@example.org"), 14, "cy@example.net");
            PutCard(href.substr(href.rfind('/') + 1), text, CardDavBook(http, url).List(token).at(href));
        }
    EXPECT_EQ(Sync(a).downloaded, 1u);
    EXPECT_NE(platform::VersionOf(a.data->FileName()), table);
    const std::string appended = Bytes(statePath);
    EXPECT_GT(appended.size(), whole.size());
    EXPECT_EQ(appended.substr(0, whole.size()), whole);
    const Contact cyMoved = Person("Cy", "Twombly", "cy@example.net");
    EXPECT_EQ(a.Contacts(), (std::vector<Contact>{bobMoved, kAda, cyMoved})); // by last name
    const SyncCounts idle = Sync(a);
    EXPECT_EQ(idle.uploaded + idle.downloaded + idle.deletedHere + idle.deletedThere, 0u);

    Directory b;
    EXPECT_EQ(Sync(b).downloaded, 3u);
    // The texts aside: the first version's file kept none, and a card sent has the line ends it was sent with.
    const auto byHref = [](SyncState state) {
        std::sort(state.cards.begin(), state.cards.end(),
                  [](const SyncedCard& x, const SyncedCard& y) { return x.href < y.href; });
        for (SyncedCard& card : state.cards)
            card.text.clear();
        return state.cards;
    };
    EXPECT_EQ(byHref(LoadSyncState(statePath)), byHref(LoadSyncState(SyncStatePath(b.data->FileName()))));
}

// Rounds of changes on both sides, with contacts of the same values among them: after each sync the directory,
// a fresh directory synced with the same address book and the server hold the same contacts, and a sync of the
// saved files, as after a start of the program, finds nothing to do. With a session kept, a sync looks at only
// a part of both sides.
TEST_P(CardDavTest, RoundsOfChangesOnBothSidesLeaveBothSidesTheSame) {
    std::mt19937 random(18);
    const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    Directory a;
    for (int i = 0; i < 40; ++i) // ten pairs of twins
        a.Add(Person("P" + std::to_string(i % 30), "Same", "p" + std::to_string(i % 30) + "@example.org", "+1 0"));
    Sync(a);
    dataset::DataSet& table = a.data->DataSet();
    const exchange::TableFields fields(table);
    // A record of the stored order becomes `c`, or is deleted.
    const auto change = [&](int row, const Contact* c) {
        exchange::StoredOrder all(table);
        table.MoveTo(row);
        if (c) {
            table.Edit();
            exchange::ReplaceContact(table, fields, *c);
            table.Post();
        } else {
            table.Delete();
        }
    };
    const auto row = [&] { return static_cast<int>(pick(static_cast<std::size_t>(table.RecordCount()))); };
    const auto contactAt = [&](int r) {
        exchange::StoredOrder all(table);
        return exchange::ContactOfRow(table, fields, r);
    };
    CardDavBook book(http, url);
    int serial = 0;
    for (int round = 0; round < 6; ++round) {
        // Here: an edit, a deletion, a contact made the twin of another, a new one.
        const int editedRow = row();
        Contact edited = contactAt(editedRow);
        edited[F::Phone] = "here " + std::to_string(++serial);
        change(editedRow, &edited);
        change(row(), nullptr);
        const Contact twin = contactAt(row());
        change(row(), &twin);
        ++serial; // mails of their own: the duplicate check takes one mail for one person
        const Contact fresh = Person("N" + std::to_string(serial), "New", "n" + std::to_string(serial) + "@example.org",
                                     "+2 0");
        a.Add(fresh); // saves
        // There: an edit, a deletion, a new card, and the new contact of this side written by another client.
        ServerListing listing = book.List(token);
        std::vector<std::string> hrefs;
        for (const auto& entry : listing)
            hrefs.push_back(entry.first);
        std::sort(hrefs.begin(), hrefs.end());
        const std::string theirs = hrefs[pick(hrefs.size())];
        std::string text = book.Fetch({theirs}).at(0).second;
        const std::size_t tel = text.find(':', text.find("\nTEL"));
        text.replace(tel + 1, text.find_first_of("\r\n", tel) - tel - 1, "there " + std::to_string(++serial));
        book.Put(theirs, text, listing.at(theirs));
        std::string gone = hrefs[pick(hrefs.size())];
        if (gone != theirs)
            book.Delete(gone, listing.at(gone));
        const auto card = [](const std::string& uid, const Contact& c) {
            return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + c[F::FirstName] + " " + c[F::LastName] +
                   "\r\nN:" + c[F::LastName] + ";" + c[F::FirstName] + ";;;\r\nEMAIL:" + c[F::Mail] +
                   "\r\nTEL;TYPE=work,voice;PREF=1:" + c[F::Phone] + "\r\nEND:VCARD\r\n";
        };
        ++serial;
        const Contact other = Person("O" + std::to_string(serial), "Other", "o" + std::to_string(serial) + "@example.org",
                                     "+3 0");
        PutCard("o" + std::to_string(serial) + ".vcf", card("o-" + std::to_string(serial), other));
        PutCard("n" + std::to_string(serial) + ".vcf", card("n-" + std::to_string(serial), fresh));

        const std::size_t before = static_cast<std::size_t>(table.RecordCount()) + listing.size();
        const SyncCounts counts = Sync(a, [&](const Contact&, const Contact&) { return round % 2 == 0; });
        SCOPED_TRACE("round " + std::to_string(round));
        if (GetParam().session)
            EXPECT_LT(counts.compared, before / 2) << "a kept session looks at what changed";
        else
            EXPECT_GE(counts.compared, before - 8) << "each sync afresh looks at everything";
        Directory b;
        Sync(b);
        const std::vector<Contact> here = a.Contacts();
        EXPECT_EQ(b.Contacts(), here);
        EXPECT_EQ(ServerCards().size(), here.size());
        EXPECT_EQ(std::count(here.begin(), here.end(), fresh), 1) << "met on both sides: one contact";
        TVNTRData saved(a.dir.File("Data.dat"));
        const SyncCounts idle = Synchronize(saved, book, [](const Contact&, const Contact&) {
            ADD_FAILURE() << "a conflict after the sync";
            return true;
        });
        EXPECT_EQ(idle.uploaded + idle.downloaded + idle.deletedHere + idle.deletedThere, 0u);
        if (GetParam().session) {
            const auto byHref = [](SyncState state) {
                std::sort(state.cards.begin(), state.cards.end(),
                          [](const SyncedCard& x, const SyncedCard& y) { return x.href < y.href; });
                return state.cards;
            };
            EXPECT_EQ(byHref(a.session.state.State()), byHref(LoadSyncState(SyncStatePath(a.data->FileName()))));
        }
    }
}

// The fixture's second server takes one user with one password (htpasswd): a wrong one is a clear message
// that does not show it, and changes nothing here or there; the next sync with the right one finishes.
TEST(CardDavPasswordTest, AWrongPasswordIsAClearMessageChangesNothingAndTheRightOneFinishes) {
    const std::string server = RadicaleUrl(true);
    ASSERT_FALSE(server.empty()) << "no server with a password: VNTR_RADICALE is not set by the fixture";
    const std::string login = RadicaleFile("users", true);
    const std::size_t colon = login.find(':');
    ASSERT_NE(colon, std::string::npos);
    const std::string user = login.substr(0, colon), password = login.substr(colon + 1);
    const std::string url = server + "/" + user + "/book-" + std::to_string(GetCurrentProcessId()) + "/";
    HttpClient right(user, password), wrong(user, "not-" + password + "-at-all");
    ASSERT_EQ(MakeAddressBook(wrong, url), 401);
    ASSERT_EQ(MakeAddressBook(right, url), 201);

    Directory a;
    a.Add(kAda);
    const std::string statePath = SyncStatePath(a.data->FileName());
    const auto syncAs = [&](HttpClient& http) {
        CardDavBook book(http, url);
        return Synchronize(*a.data, book, [](const Contact&, const Contact&) {
            ADD_FAILURE() << "an unexpected conflict";
            return true;
        });
    };
    const auto serverCards = [&] {
        CardDavBook book(right, url);
        std::string token;
        return book.List(token).size();
    };
    const auto refused = [&] {
        const std::string table = Bytes(a.data->FileName()), state = Bytes(statePath);
        try {
            syncAs(wrong);
            ADD_FAILURE() << "a wrong password synchronized";
        } catch (const SyncError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("refused the user name or the password"), std::string::npos) << message;
            EXPECT_EQ(message.find("not-" + password), std::string::npos) << message;
        }
        EXPECT_EQ(Bytes(a.data->FileName()), table);
        EXPECT_EQ(Bytes(statePath), state);
    };

    // A first sync: nothing is sent, no state is kept.
    refused();
    EXPECT_FALSE(platform::FileExists(statePath));
    EXPECT_EQ(serverCards(), 0u);
    EXPECT_EQ(syncAs(right).uploaded, 1u);
    EXPECT_EQ(serverCards(), 1u);

    // A later one, with a change on each side.
    a.Add(kBob);
    {
        CardDavBook other(right, url);
        ASSERT_FALSE(other
                         .Put(other.Path() + "cy.vcf",
                              "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:cy-1\r\nFN:Cy Twombly\r\nN:Twombly;Cy;;;\r\n"
                              "EMAIL:cy@example.org\r\nEND:VCARD\r\n",
                              {})
                         .etag.empty());
    }
    refused();
    EXPECT_EQ(serverCards(), 2u);
    EXPECT_EQ(a.Contacts(), (std::vector<Contact>{kBob, kAda}));
    const SyncCounts finished = syncAs(right);
    EXPECT_EQ(finished.uploaded, 1u);
    EXPECT_EQ(finished.downloaded, 1u);
    EXPECT_EQ(serverCards(), 3u);
    EXPECT_EQ(a.Contacts(), (std::vector<Contact>{kBob, kAda, Person("Cy", "Twombly", "cy@example.org")}));
    const SyncCounts idle = syncAs(right);
    EXPECT_EQ(idle.uploaded + idle.downloaded + idle.deletedHere + idle.deletedThere, 0u);
}
