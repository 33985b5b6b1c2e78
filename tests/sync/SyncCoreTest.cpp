#include "directory/sync/CardUid.h"
#include "directory/sync/ServerAddress.h"
#include "directory/sync/SyncState.h"
#include "platform/Exception.h"
#include "tests/exchange/TrickyContacts.h"
#include "tests/support/TempDir.h"
#include <fstream>
#include <gtest/gtest.h>

using namespace carddav;

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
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
                               "urn:uuid:" + std::to_string(n), c});
    state.cards.push_back({"/user/book/empty.vcf", "", "", {}});
    SaveSyncState(path, state);
    EXPECT_EQ(LoadSyncState(path), state);
}

TEST(SyncState, RefusesADamagedFileNamingIt) {
    TempDir dir;
    const std::string path = dir.File("Data.sync");
    SyncState state{"http://127.0.0.1/user/b/", "", {{"/user/b/1.vcf", "\"1\"", "u1", {}}}};
    SaveSyncState(path, state);
    const std::string good = ReadText(path);
    const std::string cases[] = {
        good.substr(0, good.size() - 1),                  // no line end at the end
        good.substr(0, good.rfind("end")),                 // the end record lost
        "VNTRSYNC\t2" + good.substr(good.find('\n')),       // another format
        good + "card\tx\n",                                // something after the end
        std::string(good).replace(good.find("end\t1"), 5, "end\t2"),
        std::string(good).replace(good.find("\"1\""), 1, "\\q"),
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

TEST(CardUid, FindsTheUidInItsForms) {
    const std::pair<std::string, std::string> cases[] = {
        {"BEGIN:VCARD\r\nVERSION:3.0\r\nUID:abc-1\r\nFN:A\r\nEND:VCARD\r\n", "abc-1"},
        {"BEGIN:VCARD\nuid;VALUE=text:x\nEND:VCARD\n", "x"},
        {"BEGIN:VCARD\r\nitem1.UID:urn:uuid:12\r\n 34\r\nEND:VCARD\r\n", "urn:uuid:1234"},
        {"BEGIN:VCARD\r\nFN:UID:no\r\nNOTE:UID\r\nEND:VCARD\r\nBEGIN:VCARD\r\nUID:second\r\nEND:VCARD\r\n", ""},
    };
    for (const auto& [text, uid] : cases)
        EXPECT_EQ(UidOfCard(text), uid) << text;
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
