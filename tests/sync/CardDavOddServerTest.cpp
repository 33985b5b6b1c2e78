// The client against a server of odd and hostile answers (tests/sync/odd-dav, started by the test fixture on
// 127.0.0.1), through WinHTTP and XmlLite under Wine.
#include "directory/sync/CardDavBook.h"
#include "directory/sync/SyncSummary.h"
#include "directory/sync/Synchronize.h"
#include "tests/sync/CardDavFixtures.h"
#include <gtest/gtest.h>
#include <functional>

using namespace carddav;
using exchange::Contact;

namespace {

std::string Folder() {
    return VNTR_ODD_DAV_DIR;
}

std::string ServerUrl() {
    return FirstLine(Folder() + "/url");
}

// Every character but the unreserved ones percent-encoded, so that an href fits in one path segment.
std::string Encoded(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Runs `step`, which must stop with a message that has `message` in it; the directory's files stay as they were.
void ExpectStops(Directory& d, const std::function<void()>& step, const std::string& message) {
    const std::string before = Bytes(d.dir.File("Data.dat"));
    try {
        step();
        ADD_FAILURE() << "went on";
    } catch (const SyncError& e) {
        EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find("secret-password"), std::string::npos);
    }
    EXPECT_EQ(Bytes(d.dir.File("Data.dat")), before);
    EXPECT_FALSE(platform::FileExists(SyncStatePath(d.data->FileName())));
}

const Contact kAda = Person("Ada", "Lovelace", "ada@example.org", "+44 1");

} // namespace

TEST(CardDavOddServer, RelativeHrefsAreReadAgainstTheRequestTheyAnswer) {
    const std::string server = ServerUrl();
    ASSERT_FALSE(server.empty()) << "no odd-dav: its fixture did not start it";
    HttpClient http("user", "secret-password");
    EXPECT_EQ(DiscoverAddressBook(http, server + "/d/"), server + "/d/home/book/");
}

TEST(CardDavOddServer, AnHrefOnAnotherOriginStopsTheSyncBeforeAnythingGoesThere) {
    const std::string server = ServerUrl();
    ASSERT_FALSE(server.empty()) << "no odd-dav: its fixture did not start it";
    const std::string elsewhere = FirstLine(Folder() + "/elsewhere"); // http://127.0.0.1:<port>
    const std::string other = elsewhere.substr(7);                     // 127.0.0.1:<port>
    const std::string secure = "https://" + server.substr(7);         // the same host and port, another scheme
    struct Case {
        const char* what;
        const char* kind; // p: the principal, r: a redirect, l: a card of the listing
        std::string href;
    };
    const Case cases[] = {
        {"a principal on another port", "p", "http://" + other + "/x/"},
        {"a principal by a network-path reference", "p", "//" + other + "/x/"},
        {"a principal of another scheme", "p", secure + "/x/"},
        {"a redirect by a network-path reference", "r", "//" + other + "/x/"},
        {"a card on another port", "l", "http://" + other + "/l/a.vcf"},
        {"a card of another host on the same machine", "l", "http://localhost" + server.substr(16) + "/a.vcf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Directory d;
        d.Add(kAda);
        HttpClient http("user", "secret-password");
        const std::string start = server + "/" + c.kind + "/" + Encoded(c.href) + "/";
        ExpectStops(
            d,
            [&] {
                if (*c.kind == 'l') {
                    CardDavBook book(http, start);
                    Synchronize(*d.data, book, {});
                } else {
                    DiscoverAddressBook(http, start);
                }
            },
            "'" + c.href + "', which is on another server than " + server);
    }
    EXPECT_EQ(Bytes(Folder() + "/elsewhere.log"), "") << "what reached the other server";
}

// The limit of the answers is the client's; here 1 MiB, so that the server need not send 64.
TEST(CardDavOddServer, AnAnswerOverTheLimitStopsTheSyncWhileItIsRead) {
    const std::string server = ServerUrl();
    ASSERT_FALSE(server.empty()) << "no odd-dav: its fixture did not start it";
    const std::size_t limit = 1u << 20;
    // Each answer holds its connection open after what it sends: a client that read on to the end, or took
    // the declared length at its word, would wait for the rest instead.
    for (const char* kind : {"big", "declared"}) {
        SCOPED_TRACE(kind);
        Directory d;
        d.Add(kAda);
        HttpClient http("user", "secret-password", 30000, limit);
        CardDavBook book(http, server + "/" + kind + "/" + std::to_string(limit + 1) + "/");
        ExpectStops(d, [&] { Synchronize(*d.data, book, {}); }, "The server's answer was over 1 MiB");
    }
}

// A server that stores each card as it renders it anew and answers a PUT without an ETag: the sync reads the
// card back, so that it records the server's ETag and text, and the next syncs find nothing changed there.
TEST(CardDavOddServer, APutAnsweredWithoutAnETagIsReadBackBeforeItIsRecorded) {
    const std::string server = ServerUrl();
    ASSERT_FALSE(server.empty()) << "no odd-dav: its fixture did not start it";
    HttpClient http("user", "secret-password");
    const ConflictChoice noConflict = [](const Contact&, const Contact&) {
        ADD_FAILURE() << "an unexpected conflict";
        return true;
    };
    const Contact bob = Person("Bob", "Builder", "bob@example.org");
    const Contact adaMoved = Person("Ada", "Lovelace", "ada@example.org", "+44 2");
    struct Step {
        const char* what;
        std::function<void(Directory&)> change;
        SyncCounts expected;
    };
    const auto counts = [](std::size_t up, std::size_t deletedThere) {
        SyncCounts c;
        c.uploaded = up;
        c.deletedThere = deletedThere;
        return c;
    };
    const Step steps[] = {
        {"the first sync",
         [&](Directory& d) {
             d.Add(kAda);
             d.Add(bob);
         },
         counts(2, 0)},
        {"nothing changed", [](Directory&) {}, counts(0, 0)},
        {"a change here", [&](Directory& d) { d.Change("ada@example.org", &adaMoved); }, counts(1, 0)},
        {"nothing changed after it", [](Directory&) {}, counts(0, 0)},
        {"a deletion here", [](Directory& d) { d.Change("bob@example.org", nullptr); }, counts(0, 1)},
        {"nothing comes back", [](Directory&) {}, counts(0, 0)},
    };
    for (const bool kept : {false, true}) {
        // Each pass in an address book of its own.
        CardDavBook book(http, server + "/s/etagless-" + std::to_string(GetCurrentProcessId()) +
                                   (kept ? "-kept/" : "-fresh/"));
        Directory d;
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(step.what) + (kept ? ", a session kept" : ", each sync afresh"));
            step.change(d);
            const SyncCounts done = Synchronize(*d.data, book, noConflict, {}, kept ? &d.session : nullptr);
            EXPECT_EQ(done.uploaded, step.expected.uploaded);
            EXPECT_EQ(done.downloaded, 0u);
            EXPECT_EQ(done.deletedHere, 0u);
            EXPECT_EQ(done.deletedThere, step.expected.deletedThere);
            EXPECT_EQ(done.conflicts, 0u);
            // What the state holds of each card is what the server has: its ETag and its text.
            std::string token;
            const ServerListing listing = book.List(token);
            const SyncStateFile state = ReadSyncState(SyncStatePath(d.data->FileName()));
            EXPECT_EQ(state.cards.size(), listing.size());
            for (const auto& [href, text] : book.Fetch([&] {
                     std::vector<std::string> hrefs;
                     for (const auto& entry : listing)
                         hrefs.push_back(entry.first);
                     return hrefs;
                 }())) {
                const SyncedCard* card = state.cards.Find(href);
                ASSERT_NE(card, nullptr) << href;
                EXPECT_FALSE(card->etag.empty());
                EXPECT_EQ(card->etag, listing.at(href));
                EXPECT_EQ(card->text, text);
                EXPECT_NE(card->text.find("PRODID:-//odd-dav//rendered anew//EN"), std::string::npos);
            }
        }
        EXPECT_EQ(d.Contacts(), std::vector<Contact>{adaMoved});
    }
}

// Cards of another client that the directory cannot read exactly: none is taken in, none counts as a change on
// the server, no edit here is written into one, and each is named in the summary. Their text is not UTF-8
// (Windows-1252 here), or the server gives them otherwise at two reads one after the other (one read in two
// garbles each "é", as a reader that garbles some reads would).
TEST(CardDavOddServer, ACardThatCannotBeReadExactlyIsLeftOutAndNamed) {
    const std::string server = ServerUrl();
    ASSERT_FALSE(server.empty()) << "no odd-dav: its fixture did not start it";
    HttpClient http("user", "secret-password");
    struct Case {
        const char* name;
        const char* books;   // odd-dav's address books that read so
        const char* company; // the other card's, and the line it has that Ada's card gets too
        const char* odd;
        std::vector<std::string> SyncCounts::*named;
        const char* why;
    };
    const Case cases[] = {
        {"not UTF-8", "/s/", "ORG:Soci\xE9t\xE9", "NOTE:caf\xE9", &SyncCounts::inexact,
         "Their text is not valid UTF-8"},
        {"otherwise at two reads", "/u/", "ORG:Soci\u00e9t\u00e9", "X-UNSTEADY:1", &SyncCounts::unsteady,
         "The server gave them otherwise at each of two reads"},
    };
    for (const Case& c : cases)
        for (const bool kept : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (kept ? ", a session kept" : ", each sync afresh"));
            CardDavBook book(http, server + c.books + "odd-" + std::to_string(GetCurrentProcessId()) +
                                       (kept ? "-kept/" : "-fresh/"));
            const std::string other = book.Path() + "other.vcf", ada = book.Path() + "ada.vcf";
            book.Put(other, "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:other-1\r\nFN:Soci\u00e9t\u00e9\r\nN:;;;;\r\n" +
                                std::string(c.company) + "\r\n" + c.odd + "\r\nEND:VCARD\r\n",
                     {});
            const std::string adaCard = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:ada-1\r\nFN:Ada Lovelace\r\n"
                                        "N:Lovelace;Ada;;;\r\nEMAIL:ada@example.org\r\nTEL:+44 1\r\nEND:VCARD\r\n";
            const std::string adaEtag = book.Put(ada, adaCard, {}).etag;
            Directory d;
            const auto sync = [&] { return Synchronize(*d.data, book, {}, {}, kept ? &d.session : nullptr); };
            const SyncCounts first = sync();
            EXPECT_EQ(first.downloaded, 1u);
            EXPECT_EQ(first.*c.named, std::vector<std::string>{other});
            EXPECT_EQ(first.unreadable.size() + first.inexact.size() + first.unsteady.size(), 1u);
            EXPECT_NE(SyncSummary(first).find("1 card on the server could not be read: " + other + ". " + c.why),
                      std::string::npos)
                << SyncSummary(first);
            EXPECT_EQ(d.Contacts(), std::vector<Contact>{kAda});

            // Another client writes Ada's card anew with a new phone, in the same way: here it is no change.
            std::string adaOdd = adaCard;
            adaOdd.replace(adaOdd.find("TEL:+44 1"), 9, "TEL:+44 9\r\n" + std::string(c.company) + "\r\n" + c.odd);
            book.Put(ada, adaOdd, adaEtag);
            const SyncCounts second = sync();
            EXPECT_EQ(second.downloaded + second.uploaded + second.deletedHere + second.deletedThere +
                          second.conflicts,
                      0u);
            EXPECT_EQ(second.*c.named, (std::vector<std::string>{ada, other}));
            EXPECT_EQ(d.Contacts(), std::vector<Contact>{kAda});

            // An edit here is not written into that text.
            std::string token;
            const ServerListing listed = book.List(token);
            const Contact adaMoved = Person("Ada", "Lovelace", "ada@example.org", "+44 2");
            d.Change("ada@example.org", &adaMoved);
            const SyncCounts third = sync();
            EXPECT_EQ(third.uploaded + third.downloaded, 0u);
            EXPECT_EQ(book.List(token), listed);
            EXPECT_EQ(d.Contacts(), std::vector<Contact>{adaMoved});
        }
}
