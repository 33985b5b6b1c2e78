// A CardDAV server that runs out of room during a sync: xandikos with its store on a tmpfs of 2 MiB (started by
// the fixture in a namespace of its own), filled by a ballast file, answers the upload that does not fit with 507.
// The user is told what to do, nothing here changes, and the sync after space is freed finishes the work.
#include "directory/sync/CardDavBook.h"
#include "directory/sync/CardUid.h"
#include "directory/sync/Synchronize.h"
#include "platform/UniqueFile.h"
#include "tests/sync/SyncedDirectory.h"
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

// Writes a ballast file into the store until the store is full, then gives back `room` bytes of it.
void FillStoreBut(const std::string& ballast, LONGLONG room) {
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
    GetFileSizeEx(file.Get(), &size);
    size.QuadPart -= room;
    ASSERT_TRUE(SetFilePointerEx(file.Get(), size, nullptr, FILE_BEGIN) && SetEndOfFile(file.Get()));
}

// Frees the ballast's space. It is emptied rather than deleted: Wine 8's DeleteFile, given the path through
// /proc/<pid>/root, said it had deleted the file and left it there.
void EmptyBallast(const std::string& ballast) {
    platform::UniqueFile file(CreateFileA(WinePath(ballast).c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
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
    const auto sync = [&](Directory& d) {
        CardDavBook book(http, url);
        return Synchronize(*d.data, book, [](const Contact&, const Contact&) {
            ADD_FAILURE() << "an unexpected conflict";
            return true;
        });
    };
    const auto serverCards = [&] {
        CardDavBook book(http, url);
        std::string token;
        std::vector<std::string> hrefs;
        for (const auto& entry : book.List(token))
            hrefs.push_back(entry.first);
        return book.Fetch(hrefs);
    };

    Directory a;
    for (int i = 0; i < 8; ++i)
        a.Add(Person("Person" + std::to_string(i), "Filler", "person" + std::to_string(i) + "@example.org"));
    const std::vector<Contact> all = a.Contacts();
    const std::string table = Bytes(a.data->FileName()), statePath = SyncStatePath(a.data->FileName());

    // Room for about three cards: xandikos keeps each in a git commit of a few small files.
    const std::string ballast = StorePath() + "/ballast";
    FillStoreBut(ballast, 64 * 1024);
    try {
        sync(a);
        ADD_FAILURE() << "the sync went on with the server full";
    } catch (const SyncError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("The server is full"), std::string::npos) << message;
        EXPECT_NE(message.find("ask its administrator"), std::string::npos) << message;
        EXPECT_NE(message.find("synchronize again"), std::string::npos) << message;
    }
    EXPECT_EQ(Bytes(a.data->FileName()), table);
    EXPECT_FALSE(platform::FileExists(statePath));

    EmptyBallast(ballast);
    const std::size_t stored = UidsOnce(serverCards()).size();
    EXPECT_GT(stored, 0u) << "the store was full before the first card";
    EXPECT_LT(stored, all.size()) << "the store never filled up";

    const SyncCounts finished = sync(a);
    EXPECT_EQ(finished.uploaded, all.size() - stored);
    EXPECT_EQ(finished.downloaded + finished.deletedHere + finished.deletedThere, 0u);
    EXPECT_EQ(a.Contacts(), all);
    EXPECT_EQ(UidsOnce(serverCards()).size(), all.size());
    Directory b;
    EXPECT_EQ(sync(b).downloaded, all.size());
    EXPECT_EQ(b.Contacts(), all);
    const SyncCounts idle = sync(a);
    EXPECT_EQ(idle.uploaded + idle.downloaded + idle.deletedHere + idle.deletedThere, 0u);
}

// ctest counts a test program's 77 as skipped, where the namespace for the small store is not permitted.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    return failed == 0 && testing::UnitTest::GetInstance()->skipped_test_count() > 0 ? 77 : failed;
}
