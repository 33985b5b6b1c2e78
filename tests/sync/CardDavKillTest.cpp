// A sync of a big address book killed half-way, on each server, then started again. The point is one of the
// steps the sync reports, chosen at random for each run and each server and told in the output, so that a run
// can be replayed (VNTR_KILL_AT=<step>); the process is killed as soon as it has reported that step, wherever
// it has got to by then, writing Data.dat or Data.sync included. Whatever the point, the sync started again
// asks nothing, garbles nothing and leaves both sides with the same contacts, each once.
#include "directory/sync/CardDavBook.h"
#include "directory/sync/Synchronize.h"
#include "tests/sync/CardDavFixtures.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <windows.h>

using namespace carddav;
using exchange::Contact;
using F = exchange::ContactField;

namespace {

// tests/sync/fill-book.py wrote the address book "big-2000" on each server before the tests.
constexpr std::size_t kServerCards = 2000;
constexpr std::size_t kLocalContacts = 20;
// The steps a sync of them reports: the listing, the multigets of 200 cards, a PUT of each local contact.
constexpr std::size_t kSteps = 1 + (kServerCards + 199) / 200 + kLocalContacts;

class CardDavKillTest : public testing::TestWithParam<DavServer> {};

INSTANTIATE_TEST_SUITE_P(Servers, CardDavKillTest,
                         testing::Values(Radicale(), Xandikos(VNTR_XANDIKOS_DIR), Cyrus(VNTR_CYRUS_DIR),
                                         Davical(VNTR_DAVICAL_DIR)),
                         [](const testing::TestParamInfo<DavServer>& server) { return server.param.name; });

// sync_once.exe (tests/sync/SyncOnce.cpp) syncing a folder, its output read line by line.
class SyncProcess {
public:
    SyncProcess(const std::string& url, const std::string& folder) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE write = nullptr;
        if (!CreatePipe(&read_, &write, &inherit, 0))
            return;
        SetHandleInformation(read_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOA start{};
        start.cb = sizeof start;
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdOutput = write;
        start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        std::string command = "\"" VNTR_SYNC_ONCE "\" \"" + url + "\" \"" + folder + "\"";
        if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &info_))
            CloseHandle(info_.hThread);
        CloseHandle(write); // the child's copy is its only one: the pipe ends when the child does
    }
    ~SyncProcess() {
        Kill();
        CloseHandle(read_);
    }
    SyncProcess(const SyncProcess&) = delete;
    SyncProcess& operator=(const SyncProcess&) = delete;

    bool Started() const { return info_.hProcess != nullptr; }

    // The next line the child wrote; false once it has ended.
    bool ReadLine(std::string& line) {
        line.clear();
        char c;
        DWORD got;
        while (ReadFile(read_, &c, 1, &got, nullptr) && got == 1) {
            if (c == '\n')
                return true;
            line += c;
        }
        return !line.empty();
    }

    // Kills the child unless it has ended; true when it had ended by itself, with `exitCode`.
    bool Kill(DWORD* exitCode = nullptr) {
        if (!info_.hProcess)
            return false;
        DWORD code = STILL_ACTIVE;
        const bool ended = WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0;
        if (!ended)
            TerminateProcess(info_.hProcess, 9);
        WaitForSingleObject(info_.hProcess, INFINITE);
        GetExitCodeProcess(info_.hProcess, &code);
        CloseHandle(info_.hProcess);
        info_.hProcess = nullptr;
        if (exitCode)
            *exitCode = code;
        return ended;
    }

private:
    HANDLE read_ = nullptr;
    PROCESS_INFORMATION info_{};
};

std::size_t KillPoint() {
    if (const char* replay = std::getenv("VNTR_KILL_AT"))
        return std::strtoul(replay, nullptr, 10);
    std::mt19937 random(std::random_device{}());
    return std::uniform_int_distribution<std::size_t>(1, kSteps)(random);
}

} // namespace

TEST_P(CardDavKillTest, ASyncKilledAnywhereFinishesWhenStartedAgainWithBothSidesEqual) {
    const DavServer& server = GetParam();
    ASSERT_FALSE(server.url.empty()) << "no " << server.name << ": its fixture did not start it";
    const std::string url = server.url + server.books + "big-" + std::to_string(kServerCards) + "/";
    HttpClient http{"user", "any"};
    std::string token;
    const std::size_t before = CardDavBook(http, url).List(token).size();
    ASSERT_GE(before, kServerCards) << "tests/sync/fill-book.py did not fill " << url;

    // Contacts here the server does not have, cards there the directory does not.
    Directory here;
    std::vector<Contact> local;
    for (std::size_t i = 0; i < kLocalContacts; ++i) {
        const std::string n = std::to_string(i) + "-" + std::to_string(GetCurrentProcessId());
        local.push_back(Person("Zoë", "Ørsted " + n, "zoe" + n + "@example.org", "+45 " + n));
        local.back()[F::City] = "København";
        here.Add(local.back());
    }
    here.data.reset(); // the program that syncs is the other process

    const std::size_t at = KillPoint();
    std::cout << "[ KILL     ] " << server.name << ": killed once it reported step " << at << " of " << kSteps
              << " (VNTR_KILL_AT=" << at << " replays it)\n";
    const std::string folder = std::filesystem::path(here.dir.File("Data.dat")).parent_path().string();
    {
        SyncProcess sync(url, folder);
        ASSERT_TRUE(sync.Started()) << VNTR_SYNC_ONCE;
        std::string line;
        for (std::size_t steps = 0; steps < at && sync.ReadLine(line);) {
            ASSERT_NE(line.rfind("asked", 0), 0u) << "a question before any change: " << line;
            if (line != "done")
                ++steps;
        }
        DWORD exitCode = 0;
        if (sync.Kill(&exitCode))
            std::cout << "[ KILL     ] it had ended by then, with " << exitCode << "\n";
    }

    // Started again, as after a start of the program.
    here.data = std::make_unique<TVNTRData>(here.dir.File("Data.dat"));
    CardDavBook book(http, url);
    const auto noQuestion = [](const Contact& mine, const Contact& theirs) {
        ADD_FAILURE() << "asked about " << mine[F::Mail] << " / " << theirs[F::Mail] << ", changed by nobody";
        return true;
    };
    Synchronize(*here.data, book, noQuestion);
    const SyncCounts idle = Synchronize(*here.data, book, noQuestion);
    EXPECT_EQ(idle.uploaded + idle.downloaded + idle.deletedHere + idle.deletedThere, 0u);

    // The server: each card once.
    std::vector<std::string> hrefs;
    for (const auto& entry : book.List(token))
        hrefs.push_back(entry.first);
    EXPECT_EQ(hrefs.size(), before + kLocalContacts);
    std::set<std::string> uids;
    for (const auto& [href, text] : book.Fetch(hrefs))
        EXPECT_TRUE(uids.insert(UidOfCard(text)).second) << "a second card of " << UidOfCard(text) << ": " << href;
    EXPECT_EQ(uids.size(), hrefs.size());

    // Here: every card read exactly, and the contacts of this directory.
    const std::vector<Contact> mine = here.Contacts();
    EXPECT_EQ(mine.size(), before + kLocalContacts);
    std::set<std::string> bigOnes;
    for (const Contact& c : mine) {
        if (c[F::FirstName] != "Société")
            continue;
        const std::string i = c[F::Mail].substr(1, c[F::Mail].find('@') - 1);
        EXPECT_EQ(c[F::Mail], "p" + i + "@example.org");
        EXPECT_EQ(c[F::LastName], "Müller " + i);
        EXPECT_EQ(c[F::Company], "Société " + i);
        EXPECT_EQ(c[F::City], "Besançon");
        bigOnes.insert(i);
    }
    EXPECT_EQ(bigOnes.size(), kServerCards);
    for (const Contact& c : local)
        EXPECT_EQ(std::count(mine.begin(), mine.end(), c), 1) << c[F::Mail];

    // The other side through a directory that joins it now: the same contacts.
    Directory fresh;
    Synchronize(*fresh.data, book, noQuestion);
    EXPECT_EQ(fresh.Contacts(), mine);
}
