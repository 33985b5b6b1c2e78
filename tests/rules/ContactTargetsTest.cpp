/*
 * Checks what is handed on for opening when a contact's home page or mail address is used.
 * WebAddressToOpen() gives an http or https address, adding the scheme where there is none, or
 * nothing when the text is something else. MailtoTarget() gives a result for every text tried
 * here, even an empty one, and encodes what could end the address or start a header.
 */
#include "directory/rules/ContactTargets.h"
#include <gtest/gtest.h>

namespace {

TEST(WebAddress, HttpAndHttpsOpenAsTheyAre) {
    // The scheme is recognised in capitals too, and an escape already present, such as %7E, is not
    // encoded a second time.
    for (const char* text : {"http://www.example.com", "https://example.com/a?b=c#d", "HTTP://EXAMPLE.COM",
                             "https://example.com/%7Euser"})
        EXPECT_EQ(WebAddressToOpen(text), std::optional<std::string>(text)) << text;
}

TEST(WebAddress, WithoutASchemeGetsHttp) {
    struct Case {
        const char* text;
        const char* opened;
    };
    const Case cases[] = {
        {"www.example.com", "http://www.example.com"},
        {"example.com/cards/ada", "http://example.com/cards/ada"},
        {"example.com:8080/x", "http://example.com:8080/x"},
        {"localhost:8080", "http://localhost:8080"},
        {"  www.example.com  ", "http://www.example.com"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebAddressToOpen(c.text), std::optional<std::string>(c.opened)) << c.text;
}

TEST(WebAddress, AnythingElseIsNotOpened) {
    for (const char* text :
         {"", "   ", "mailto:ada@example.com", "file:///C:/Windows/notepad.exe", "javascript:alert(1)",
          "ftp://example.com", "C:\\Windows\\notepad.exe", "c:notepad.exe", "\\\\server\\share\\x.exe",
          "\\Windows\\notepad.exe", "/etc/passwd", "..\\..\\x.exe", "ms-settings:", "shell:startup"})
        EXPECT_EQ(WebAddressToOpen(text), std::nullopt) << text;
}

TEST(WebAddress, CharactersNoAddressMayHoldAreEncoded) {
    EXPECT_EQ(WebAddressToOpen("http://example.com/a b\"c"), "http://example.com/a%20b%22c");
}

// Texts are in the code page (Windows-1252 here); what is opened carries UTF-8, as browsers and
// mail programs read it.
TEST(Addresses, AccentsAreEncodedAsUtf8) {
    struct Case {
        const char* text;
        const char* opened;
    };
    // The host is percent-encoded just like the path and query: ü is the UTF-8 bytes C3 BC, so
    // münchen becomes m%C3%BCnchen.
    const Case web[] = {
        {"example.com/été", "http://example.com/%C3%A9t%C3%A9"},
        {"https://example.com/café?q=crème brûlée", "https://example.com/caf%C3%A9?q=cr%C3%A8me%20br%C3%BBl%C3%A9e"},
        {"münchen.example/", "http://m%C3%BCnchen.example/"},
        {"http://bücher.example:8080/€uro", "http://b%C3%BCcher.example:8080/%E2%82%ACuro"},
        {"www.example.com/é\"/x", "http://www.example.com/%C3%A9%22/x"},
        {"例え.jp/山田", "http://%E4%BE%8B%E3%81%88.jp/%E5%B1%B1%E7%94%B0"},
    };
    for (const Case& c : web)
        EXPECT_EQ(WebAddressToOpen(c.text), std::optional<std::string>(c.opened)) << c.text;
    const Case mail[] = {
        {"zoë@example.com", "mailto:zo%C3%AB@example.com"},
        {"josé@café.example", "mailto:jos%C3%A9@caf%C3%A9.example"},
        {"Åsa.Øberg@førde.example", "mailto:%C3%85sa.%C3%98berg@f%C3%B8rde.example"},
        {"zoë@example.com?cc=é@example.com", "mailto:zo%C3%AB@example.com%3Fcc=%C3%A9@example.com"},
        {"“quoted”@example.com", "mailto:%E2%80%9Cquoted%E2%80%9D@example.com"},
    };
    for (const Case& c : mail)
        EXPECT_EQ(MailtoTarget(c.text), c.opened) << c.text;
}

TEST(Mailto, APlainAddressIsUnchanged) {
    EXPECT_EQ(MailtoTarget("ada.lovelace+cards@mail.example.com"),
              "mailto:ada.lovelace+cards@mail.example.com");
    EXPECT_EQ(MailtoTarget(""), "mailto:");
}

TEST(Mailto, HeaderAndNonAsciiCharactersAreEncoded) {
    struct Case {
        const char* address;
        const char* target;
    };
    // Unlike in a web address, ? & # and % are encoded here. With ? as %3F the attach text stays
    // part of the address, and with the line break as %0D%0A the Bcc text cannot become a header
    // of its own.
    const Case cases[] = {
        {"a@example.com?attach=C:\\secret", "mailto:a@example.com%3Fattach=C:%5Csecret"},
        {"a@example.com&cc=b@example.com", "mailto:a@example.com%26cc=b@example.com"},
        {"a@example.com#x", "mailto:a@example.com%23x"},
        {"100%@example.com", "mailto:100%25@example.com"},
        {"a@example.com\r\nBcc: b@example.com", "mailto:a@example.com%0D%0ABcc:%20b@example.com"},
        {"a@example.com\" /x \"", "mailto:a@example.com%22%20/x%20%22"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailtoTarget(c.address), c.target) << c.address;
}

} // namespace
