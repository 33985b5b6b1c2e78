// A CardDAV server that runs out of room during a sync: xandikos with its store on a tmpfs of 2 MiB (started
// by the fixture in a namespace of its own), filled by a ballast file, answers the upload that does not fit
// with 507. The user is told what to do, nothing here changes, and the sync after space is freed finishes the
// work.
#include "directory/sync/CardDavBook.h"
#include "directory/sync/Synchronize.h"
#include "platform/UniqueFile.h"
#include "tests/sync/CardDavFixtures.h"
#include <gtest/gtest.h>
#include <set>

using namespace carddav;
using exchange::Contact;

namespace {

const std::string kFolder = VNTR_XANDIKOS_FULL_DIR;

// The store as this process reaches it: through the server's own root, so in its mount namespace.
std::string StorePath() {
    return "/proc/" + FirstLine(kFolder + "/pid") + "/root" + kFolder + "/store";
}

// Writes a ballast file into the store until the store is full.
void FillStore(const std::string& ballast) {
    platform::UniqueFile file(CreateFileA(WinePath(ballast).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file.Valid()) << "cannot write " << ballast << ": error " << GetLastError();
    const std::string chunk(64 * 1024, 'x');
    // Far more than the store holds: a path that reached a real disk must not fill it.
    constexpr LONGLONG kAtMost = 16 * 1024 * 1024;
    LARGE_INTEGER size{};
    DWORD written = 0;
    while (WriteFile(file.Get(), chunk.data(), static_cast<DWORD>(chunk.size()), &written, nullptr)) {
        GetFileSizeEx(file.Get(), &size);
        ASSERT_LT(size.QuadPart, kAtMost) << ballast << " is not on the server's small store";
    }
    const DWORD error = GetLastError();
    ASSERT_TRUE(error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) << "error " << error;
}

// Frees the ballast's space. It is emptied rather than deleted: Wine 8's DeleteFile, given the path through
// /proc/<pid>/root, said it had deleted the file and left it there.
void EmptyBallast(const std::string& ballast) {
    platform::UniqueFile file(CreateFileA(WinePath(ballast).c_str(), GENERIC_WRITE, 0, nullptr,
                                          TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file.Valid()) << "cannot empty " << ballast << ": error " << GetLastError();
}

// The UIDs of the cards, each once; fails when one is there twice.
std::set<std::string> UidsOnce(const std::vector<std::pair<std::string, std::string>>& cards) {
    std::set<std::string> uids;
    for (const auto& [href, text] : cards)
        EXPECT_TRUE(uids.insert(UidOfCard(text)).second) << "twice on the server: " << UidOfCard(text);
    return uids;
}

} // namespace

TEST(CardDavFullServerTest, AFullServerIsToldChangesNothingAndTheSyncAfterFreeingSpaceFinishes) {
    if (const std::string why = FirstLine(kFolder + "/unavailable"); !why.empty())
        GTEST_SKIP() << why;
    const DavServer server = Xandikos(kFolder);
    ASSERT_FALSE(server.url.empty()) << "no xandikos with a small store: its fixture did not start it";
    HttpClient http("user", "any");
    const std::string url = server.url + server.books + "full-" + std::to_string(GetCurrentProcessId()) + "/";
    ASSERT_EQ(MakeAddressBook(http, url), 201);
    const auto serverCards = [&] {
        CardDavBook book(http, url);
        std::string token;
        std::vector<std::string> hrefs;
        for (const auto& entry : book.List(token))
            hrefs.push_back(entry.first);
        return book.Fetch(hrefs);
    };
    const auto sync = [&](Directory& d, const SyncProgress& progress = {}) {
        CardDavBook book(http, url);
        return Synchronize(
            *d.data, book,
            [](const Contact&, const Contact&) {
                ADD_FAILURE() << "an unexpected conflict";
                return true;
            },
            progress);
    };
    const std::string ballast = StorePath() + "/ballast";
    Directory a;
    const std::string statePath = SyncStatePath(a.data->FileName());
    const auto add = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            a.Add(Person("Person" + std::to_string(i), "Filler",
                         "person" + std::to_string(i) + "@example.org"));
    };

    // The store fills up once the server has `fits` cards, during a sync that sends more: the sync stops with
    // a message that tells the user what to do, and nothing here changes. With the space freed, the next sync
    // sends the rest: each contact is on both sides once.
    const auto fillsUpAfter = [&](std::size_t fits) {
        SCOPED_TRACE("the store full with " + std::to_string(fits) + " cards");
        const std::vector<Contact> all = a.Contacts();
        const std::string table = Bytes(a.data->FileName()), state = Bytes(statePath);
        bool full = false;
        try {
            sync(a, [&](const SyncStep&) {
                std::string token;
                if (!full && CardDavBook(http, url).List(token).size() == fits) {
                    FillStore(ballast);
                    full = true;
                }
                return true;
            });
            ADD_FAILURE() << "the sync went on with the server full";
        } catch (const SyncError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("The server is full"), std::string::npos) << message;
            EXPECT_NE(message.find("ask its administrator"), std::string::npos) << message;
            EXPECT_NE(message.find("synchronize again"), std::string::npos) << message;
        }
        EXPECT_TRUE(full);
        EXPECT_EQ(Bytes(a.data->FileName()), table);
        EXPECT_EQ(Bytes(statePath), state);

        EmptyBallast(ballast);
        EXPECT_EQ(UidsOnce(serverCards()).size(), fits);
        const SyncCounts finished = sync(a);
        EXPECT_EQ(finished.uploaded, all.size() - fits);
        EXPECT_EQ(finished.downloaded + finished.deletedHere + finished.deletedThere, 0u);
        EXPECT_EQ(a.Contacts(), all);
        EXPECT_EQ(UidsOnce(serverCards()).size(), all.size());
        Directory b;
        EXPECT_EQ(sync(b).downloaded, all.size());
        EXPECT_EQ(b.Contacts(), all);
        const SyncCounts idle = sync(a);
        EXPECT_EQ(idle.uploaded + idle.downloaded + idle.deletedHere + idle.deletedThere, 0u);
    };

    add(0, 8);
    fillsUpAfter(3); // the first sync, with no Data.sync yet
    ASSERT_TRUE(platform::FileExists(statePath));
    add(8, 12);
    fillsUpAfter(9); // a later one
}

// ctest counts a test program's 77 as skipped, where the namespace for the small store is not permitted.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    return failed == 0 && testing::UnitTest::GetInstance()->skipped_test_count() > 0 ? 77 : failed;
}
