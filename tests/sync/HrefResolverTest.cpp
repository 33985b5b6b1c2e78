#include "directory/sync/AddressBook.h"
#include "directory/sync/HrefResolver.h"
#include <gtest/gtest.h>

using namespace carddav;

// The examples of RFC 3986, 5.4, against its base "http://a/b/c/d;p?q" (fragments dropped: they never go out).
TEST(HrefResolver, ResolvesAsRfc3986Does) {
    const char* base = "http://a/b/c/d;p?q";
    const std::pair<const char*, const char*> cases[] = {
        {"g:h", "g:h"},
        {"g", "http://a/b/c/g"},
        {"./g", "http://a/b/c/g"},
        {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"},
        {"//g", "http://g"},
        {"?y", "http://a/b/c/d;p?y"},
        {"g?y", "http://a/b/c/g?y"},
        {"#s", "http://a/b/c/d;p?q"},
        {"g#s", "http://a/b/c/g"},
        {"g?y#s", "http://a/b/c/g?y"},
        {";x", "http://a/b/c/;x"},
        {"", "http://a/b/c/d;p?q"},
        {".", "http://a/b/c/"},
        {"./", "http://a/b/c/"},
        {"..", "http://a/b/"},
        {"../g", "http://a/b/g"},
        {"../..", "http://a/"},
        {"../../g", "http://a/g"},
        {"../../../g", "http://a/g"},
        {"../../../../g", "http://a/g"},
        {"/./g", "http://a/g"},
        {"/../g", "http://a/g"},
        {"g.", "http://a/b/c/g."},
        {".g", "http://a/b/c/.g"},
        {"g..", "http://a/b/c/g.."},
        {"..g", "http://a/b/c/..g"},
        {"./../g", "http://a/b/g"},
        {"./g/.", "http://a/b/c/g/"},
        {"g/./h", "http://a/b/c/g/h"},
        {"g/../h", "http://a/b/c/h"},
        {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
        {"g;x=1/../y", "http://a/b/c/y"},
        {"g?y/./x", "http://a/b/c/g?y/./x"},
        {"g#s/../x", "http://a/b/c/g"},
        {"http:g", "http:g"},
        {"HTTP://a/./b", "http://a/b"},
        {"%2e%2e/g", "http://a/b/c/%2e%2e/g"}, // an encoded dot is no dot segment
    };
    for (const auto& [reference, resolved] : cases)
        EXPECT_EQ(ResolveReference(base, reference), resolved) << reference;
    EXPECT_EQ(ResolveReference("http://a", "g"), "http://a/g"); // a base with an empty path
    EXPECT_EQ(ResolveReference("http://a/b/./c/../d", ""), "http://a/b/d"); // a base that is not normalized
}

// The hrefs of a server at the address the user set: on that origin they become URLs spelt as the user wrote it;
// anywhere else they stop the sync with a message naming them.
TEST(HrefResolver, KeepsHrefsOnTheOriginTheUserSet) {
    struct Case {
        const char* home;
        const char* base;
        const char* href;
        const char* url; // null: refused
    };
    const char* book = "http://127.0.0.1:5232/user/book/";
    const Case cases[] = {
        // The review's case: a relative href of a server at an address without a path.
        {"https://host", "https://host", "principals/u/", "https://host/principals/u/"},
        {book, book, "a.vcf", "http://127.0.0.1:5232/user/book/a.vcf"},
        {book, book, "/user/other/", "http://127.0.0.1:5232/user/other/"},
        {book, book, "http://127.0.0.1:5232/user/book/b.vcf", "http://127.0.0.1:5232/user/book/b.vcf"},
        {book, book, "HTTP://127.0.0.1:5232/x", "http://127.0.0.1:5232/x"},
        {book, book, "//127.0.0.1:5232/x", "http://127.0.0.1:5232/x"},
        {book, book, "http://127.0.0.1:5232", "http://127.0.0.1:5232/"},
        {"https://Dav.Example/", "https://Dav.Example/", "https://dav.example:443/x", "https://Dav.Example/x"},
        {"http://dav.example:80/", "http://dav.example/", "http://DAV.example:/x", "http://dav.example:80/x"},
        {"http://[::1]:8080/", "http://[::1]:8080/", "http://[::1]:8080/a", "http://[::1]:8080/a"},
        // The request's URL is the base, not the address the user set.
        {book, "http://127.0.0.1:5232/d/principal/", "../home/", "http://127.0.0.1:5232/d/home/"},
        // Dot segments, percent-encoding (kept as the server wrote it), query and fragment.
        {book, book, "../other/", "http://127.0.0.1:5232/user/other/"},
        {book, book, "../../../../x", "http://127.0.0.1:5232/x"},
        {book, book, "./a/../b.vcf", "http://127.0.0.1:5232/user/book/b.vcf"},
        {book, book, "a%20b%2Fc.vcf", "http://127.0.0.1:5232/user/book/a%20b%2Fc.vcf"},
        {book, book, "%2e%2e/%2E%2E/x", "http://127.0.0.1:5232/user/book/%2e%2e/%2E%2E/x"},
        {book, book, "?sync=1", "http://127.0.0.1:5232/user/book/?sync=1"},
        {book, book, "a.vcf?v=2#top", "http://127.0.0.1:5232/user/book/a.vcf?v=2"},
        {book, book, "#top", "http://127.0.0.1:5232/user/book/"},
        {book, book, "", "http://127.0.0.1:5232/user/book/"},
        // Another origin: another port, scheme or host (also one that is the same machine), a network-path
        // reference, a user name, a host that is only the same once decoded, another scheme.
        {book, book, "http://127.0.0.1:5233/user/book/a.vcf", nullptr},
        {book, book, "https://127.0.0.1:5232/user/book/a.vcf", nullptr},
        {book, book, "http://localhost:5232/user/book/a.vcf", nullptr},
        {book, book, "//other/x", nullptr},
        {book, book, "//127.0.0.1:5233/x", nullptr},
        {book, book, "http://127.0.0.1:5232@other/x", nullptr},
        {book, book, "http://user@127.0.0.1:5232/x", nullptr},
        {book, book, "http://%31%32%37.0.0.1:5232/x", nullptr},
        {book, book, "http://127.0.0.1:x/x", nullptr},
        {book, book, "http://127.0.0.1:70000/x", nullptr},
        {book, book, "ftp://127.0.0.1:5232/x", nullptr},
        {book, book, "mailto:a@example.org", nullptr},
        {book, book, "http:///x", nullptr},
        {"https://host", "https://host", "https://host.evil/x", nullptr},
    };
    for (const Case& c : cases) {
        if (c.url) {
            EXPECT_EQ(HrefUrl(c.home, c.base, c.href), c.url) << c.href;
            continue;
        }
        try {
            const std::string url = HrefUrl(c.home, c.base, c.href);
            ADD_FAILURE() << c.href << " taken as " << url;
        } catch (const SyncError& e) {
            EXPECT_NE(std::string(e.what()).find("'" + std::string(c.href) + "'"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("another server"), std::string::npos) << e.what();
        }
    }
}

TEST(HrefResolver, TheOriginAndPathOfAUrl) {
    EXPECT_EQ(OriginText("https://h:8443/a/b/?q#f"), "https://h:8443");
    EXPECT_EQ(PathOf("https://h:8443/a/b/?q#f"), "/a/b/?q");
    EXPECT_EQ(PathOf("https://h:8443"), "/");
    EXPECT_EQ(PathOf("https://h?q"), "/?q");
}
