// The multistatus reader (XmlLite, under Wine) on odd and hostile answers.
#include "directory/sync/AddressBook.h"
#include "directory/sync/DavXml.h"
#include "platform/WholeFile.h"
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

using namespace carddav;

namespace carddav {

// Sits in namespace carddav, not in the unnamed one below, so that argument-dependent lookup finds
// it from inside std::vector's own comparison. The checks on whole response lists depend on that.
bool operator==(const DavResponse& a, const DavResponse& b) {
    return a.href == b.href && a.status == b.status && a.props == b.props;
}

// GoogleTest finds this by argument-dependent lookup and uses it to print a response when a check
// fails, for example {/b/a.vcf 0 getetag=e}. Values are written in full, however long.
void PrintTo(const DavResponse& r, std::ostream* out) {
    *out << "{" << r.href << " " << r.status;
    for (const auto& [name, value] : r.props)
        *out << " " << name << "=" << value;
    *out << "}";
}

} // namespace carddav

namespace {

// The two raw strings join into one. The root element stays open, so this constant followed by a
// fragment alone is an answer cut short. The fragments below that use D: and C: without declaring
// them rely on the bindings made here.
const std::string kOpen = R"(<?xml version="1.0" encoding="utf-8"?>)"
                          R"(<D:multistatus xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav">)";
const std::string kClose = "</D:multistatus>";

std::string Answer(const std::string& inner) {
    return kOpen + inner + kClose;
}

// The status comes after the properties, so a reader has already passed the values when it learns
// that they count. One of the cases below also has the status first.
std::string Ok(const std::string& props) {
    return "<D:propstat><D:prop>" + props + "</D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat>";
}

// The href goes in unescaped, and `inner` lands beside it as further children of the response, so
// it may hold propstats, a status or nothing.
std::string Card(const std::string& href, const std::string& inner) {
    return "<D:response><D:href>" + href + "</D:href>" + inner + "</D:response>";
}

// UTF-8 text as UTF-16 LE bytes with their byte order mark, for an answer of characters below U+0800.
std::string Utf16Bytes(const std::string& utf8) {
    // The mark's bytes FF FE say that the low byte comes first. The XML declaration inside the
    // text still names utf-8, so the case using this expects the mark to win over the declaration.
    std::string out = "\xFF\xFE";
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        unsigned code = static_cast<unsigned char>(utf8[at]);
        // A byte from C0 up leads a two-byte sequence: its low five bits are joined with six from
        // the next byte, and ++at steps over that one. For é, C3 A9 gives (03 << 6) | 29 = E9,
        // written out as E9 00.
        if (code >= 0xC0)
            code = ((code & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++at]) & 0x3F);
        out += static_cast<char>(code & 0xFF);
        out += static_cast<char>(code >> 8);
    }
    return out;
}

struct Case {
    const char* what;
    std::string xml;
    std::vector<DavResponse> responses;
    // The default lets a case leave the token out. Such a case still checks it: the reader must
    // then return an empty one.
    std::string syncToken = {};
};

} // namespace

TEST(DavXml, ReadsWhatItKnowsWhereItBelongsAndPassesOverTheRest) {
    // The newline at the end would be lost if the card were trimmed like the other values, and the
    // blanks around VERSION:3.0 would show any clean-up line by line.
    const std::string vcard = "BEGIN:VCARD\n VERSION:3.0 \nEND:VCARD\n"; // XML reads a CR LF as a LF
    // 8u << 20 is 8,388,608 characters in a single text.
    const std::string big(8u << 20, 'x');
    std::string many;
    std::vector<DavResponse> manyResponses;
    // Input and expectation grow from the same index, so a lost, doubled or reordered response
    // shows up as a difference.
    for (int i = 0; i < 20000; ++i) {
        many += Card("/b/" + std::to_string(i) + ".vcf", Ok("<D:getetag>e" + std::to_string(i) + "</D:getetag>"));
        manyResponses.push_back({"/b/" + std::to_string(i) + ".vcf", 0, {{"getetag", "e" + std::to_string(i)}}});
    }
    // An expected status of 0 means that the response had no status of its own. The 200 inside a
    // propstat merely decides whether its properties count and is not reported, whereas a 404
    // directly under the response is. A resourcetype becomes the names of its recognised children
    // joined by a blank, as in "collection addressbook". When none is recognised the property
    // stays, with an empty value, and so does a current-user-principal without an href.
    const Case cases[] = {
        {"hrefs as the server wrote them: relative, absolute, another origin, percent-encoded",
         Answer(Card(" a.vcf ", Ok("<D:getetag>\"1\"</D:getetag>")) +
                Card("http://127.0.0.1:1/b/a.vcf", Ok("<D:getetag>\"2\"</D:getetag>")) +
                Card("//other/x", "") + Card("/b/%2e%2e/a%20b.vcf", "")),
         {{"a.vcf", 0, {{"getetag", "\"1\""}}},
          {"http://127.0.0.1:1/b/a.vcf", 0, {{"getetag", "\"2\""}}},
          {"//other/x", 0, {}},
          {"/b/%2e%2e/a%20b.vcf", 0, {}}}},
        {"a card's text kept as it is, the other values trimmed",
         Answer(Card("/b/a.vcf", Ok("<D:getetag>\n \"e\" \n</D:getetag><C:address-data>" + vcard +
                                    "</C:address-data>"))),
         {{"/b/a.vcf", 0, {{"getetag", "\"e\""}, {"address-data", vcard}}}}},
        {"no propstat, only a status of the response",
         Answer(Card("/b/gone.vcf", "<D:status>HTTP/1.1 404 Not Found</D:status>") + Card("/b/bare.vcf", "")),
         {{"/b/gone.vcf", 404, {}}, {"/b/bare.vcf", 0, {}}}},
        {"several propstats: the properties of the 200 one, whatever the order",
         Answer(Card("/b/a.vcf",
                     "<D:propstat><D:prop><D:getetag>wrong</D:getetag><D:sync-token>t</D:sync-token></D:prop>"
                     "<D:status>HTTP/1.1 404 Not Found</D:status></D:propstat>" +
                         Ok("<D:getetag>right</D:getetag>") +
                         "<D:propstat><D:status>HTTP/1.1 403 Forbidden</D:status><D:prop>"
                         "<D:resourcetype><D:collection/></D:resourcetype></D:prop></D:propstat>")),
         {{"/b/a.vcf", 0, {{"getetag", "right"}}}}},
        {"elements of unknown namespaces at every level",
         Answer("<x:response xmlns:x=\"urn:other\"><D:href>/b/outer.vcf</D:href></x:response>"
                "<D:response><x:href xmlns:x=\"urn:other\">/evil</x:href><D:href>/b/a.vcf</D:href>"
                "<x:propstat xmlns:x=\"urn:other\">" +
                Ok("<D:getetag>inner</D:getetag>") + "</x:propstat>" +
                Ok("<x:getetag xmlns:x=\"urn:other\">evil</x:getetag><D:getetag>good</D:getetag>"
                   "<x:address-data xmlns:x=\"urn:other\">evil</x:address-data>"
                   "<D:resourcetype><D:collection/><x:addressbook xmlns:x=\"urn:other\"/></D:resourcetype>") +
                "</D:response><x:sync-token xmlns:x=\"urn:other\">evil</x:sync-token>"),
         {{"/b/a.vcf", 0, {{"getetag", "good"}, {"resourcetype", "collection"}}}}},
        {"DAV: and CardDAV names in each other's namespace",
         Answer(Card("/b/a.vcf", Ok("<C:getetag>evil</C:getetag><D:address-data>evil</D:address-data>"
                                    "<D:resourcetype><C:collection/><D:addressbook/></D:resourcetype>"))),
         {{"/b/a.vcf", 0, {{"resourcetype", ""}}}}},
        // Wine 8's XmlLite keeps the first binding of a prefix where an inner element binds it anew (seen here),
        // so here the prefixes of DAV: and CardDAV are bound to other namespaces from the start.
        {"the usual prefixes bound to other namespaces",
         R"(<a:multistatus xmlns:a="DAV:" xmlns:b="urn:ietf:params:xml:ns:carddav" xmlns:D="urn:evil" )"
         R"(xmlns:C="urn:other"><D:response><a:href>/evil</a:href></D:response><a:response><a:href>/b/a.vcf)"
         R"(</a:href><a:propstat><D:prop><a:getetag>evil</a:getetag></D:prop><a:prop><D:getetag>evil</D:getetag>)"
         R"(<C:address-data>evil</C:address-data><a:getetag>good</a:getetag><b:address-data>v</b:address-data>)"
         R"(</a:prop><a:status>HTTP/1.1 200 OK</a:status></a:propstat></a:response></a:multistatus>)",
         {{"/b/a.vcf", 0, {{"getetag", "good"}, {"address-data", "v"}}}}},
        {"the default namespace bound to another one",
         Answer("<response xmlns=\"urn:evil\"><href>/evil</href></response>" +
                Card("/b/a.vcf", "<propstat xmlns=\"urn:evil\"><prop><getetag>evil</getetag></prop>"
                                 "<status>HTTP/1.1 200 OK</status></propstat>")),
         {{"/b/a.vcf", 0, {}}}},
        {"the default namespace and prefixes of the server's own choosing",
         R"(<multistatus xmlns="DAV:"><response><href>/b/a.vcf</href><propstat><prop>)"
         R"(<getetag>e</getetag><card:address-data xmlns:card="urn:ietf:params:xml:ns:carddav">v)"
         R"(</card:address-data><current-user-principal><href>/p/</href></current-user-principal>)"
         R"(<resourcetype><collection/><addressbook xmlns="urn:ietf:params:xml:ns:carddav"/></resourcetype>)"
         R"(</prop><status>HTTP/1.1 200 OK</status></propstat></response><sync-token>t1</sync-token>)"
         R"(</multistatus>)",
         {{"/b/a.vcf",
           0,
           {{"getetag", "e"},
            {"address-data", "v"},
            {"current-user-principal", "/p/"},
            {"resourcetype", "collection addressbook"}}}},
         "t1"},
        {"a property's first href; a response's first href",
         Answer("<D:response><D:href>/b/first/</D:href><D:href>/b/second/</D:href>" +
                Ok("<C:addressbook-home-set><D:href>/h1/</D:href><D:href>/h2/</D:href></C:addressbook-home-set>"
                   "<D:current-user-principal><D:unauthenticated/></D:current-user-principal>") +
                "</D:response>"),
         {{"/b/first/", 0, {{"addressbook-home-set", "/h1/"}, {"current-user-principal", ""}}}}},
        {"a response without an href",
         Answer("<D:response>" + Ok("<D:getetag>e</D:getetag>") + "</D:response>"), {}},
        {"the sync token of the report, not one inside a response",
         Answer(Card("/b/a.vcf", "<D:sync-token>inner</D:sync-token>") + "<D:sync-token> outer </D:sync-token>"),
         {{"/b/a.vcf", 0, {}}},
         "outer"},
        {"an answer in UTF-16, by its byte order mark", Utf16Bytes(Answer(Card("/b/\u00e9.vcf", ""))),
         {{"/b/\u00e9.vcf", 0, {}}}},
        {"a huge card", Answer(Card("/b/a.vcf", Ok("<C:address-data>" + big + "</C:address-data>"))),
         {{"/b/a.vcf", 0, {{"address-data", big}}}}},
        {"many responses", Answer(many), manyResponses},
    };
    for (const Case& c : cases) {
        // Adds the name of the case to the failures reported in this pass, as the checks
        // themselves don't tell which input was read.
        SCOPED_TRACE(c.what);
        // Catching SyncError here turns a refused answer into a failure of its own case, and the
        // loop goes on to the next one.
        try {
            const Multistatus read = ParseMultistatus(c.xml);
            // Compares the lists as a whole, so the number of responses and their order count as
            // well as their contents.
            EXPECT_EQ(read.responses, c.responses);
            EXPECT_EQ(read.syncToken, c.syncToken);
        } catch (const SyncError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(DavXml, RefusesWhatIsNoMultistatus) {
    // Each of the 100,000 start tags declares its prefix anew and is left unclosed, which makes
    // about 2.1 MB of ever deeper elements.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<x:a xmlns:x=\"urn:x\">";
    const std::pair<const char*, std::string> cases[] = {
        {"another root", R"(<D:error xmlns:D="DAV:"><D:response/></D:error>)"},
        {"a multistatus of another namespace", R"(<D:multistatus xmlns:D="urn:evil"></D:multistatus>)"},
        {"a multistatus of no namespace", "<multistatus><response><href>/a</href></response></multistatus>"},
        {"not XML", "HTTP/1.1 207 this is no XML"},
        {"cut short in a text", kOpen + "<D:response><D:href>/b/a.vcf"},
        {"cut short in blanks", kOpen + "<D:response>  "},
        {"cut short in a tag", kOpen + "<D:response><D:hr"},
        {"cut short in a comment", kOpen + "<!-- a"},
        {"nothing", ""},
        {"a DTD with entities",
         R"(<!DOCTYPE m [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>)" +
             Answer(Card("&b;", ""))},
        {"elements nested without end", Answer(deep)},
    };
    // Passes if a SyncError or a type derived from it is thrown; a normal return or another
    // exception fails. The check isn't fatal, so the remaining inputs are still tried.
    for (const auto& [what, xml] : cases)
        EXPECT_THROW(ParseMultistatus(xml), SyncError) << what;
}

namespace {

// What a text holds between `open` and `close`, each time, read with plain string search.
std::vector<std::string> Between(const std::string& text, const std::string& open, const std::string& close) {
    std::vector<std::string> out;
    // No entities are decoded and no blanks trimmed, so the results match the reader's for hrefs
    // and etags that contain neither.
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        at += open.size();
        const std::size_t end = text.find(close, at);
        out.push_back(text.substr(at, end - at));
        // The next search starts at the closing mark. If that mark is missing, `end` is npos:
        // substr has then taken the rest of the text, and the search from npos finds nothing,
        // which ends the loop.
        at = end;
    }
    return out;
}

std::string FixtureText(const std::string& name) {
    // The macro is put straight before the name, with no separator added.
    const platform::FileBytes bytes = platform::ReadWholeFile(VNTR_CARDDAV_FIXTURES + name);
    // The length is passed explicitly, so a zero byte wouldn't end the text early. The string is a
    // copy and outlives the buffer.
    return std::string(bytes.data.get(), bytes.size);
}

} // namespace

// Real answers of a server that sends each card inside a CDATA section (tests/fixtures/carddav): every card
// comes out, its text as the server wrote it (with LF for CR LF, as XML reads it).
TEST(DavXml, ReadsEveryCardOfARealAnswerExactly) {
    for (const char* name : {"multistatus-cdata-200.xml", "multistatus-cdata-accents.xml"}) {
        SCOPED_TRACE(name);
        const std::string xml = FixtureText(name);
        const std::vector<std::string> hrefs = Between(xml, "<D:href>", "</D:href>");
        const std::vector<std::string> etags = Between(xml, "<D:getetag>", "</D:getetag>");
        std::vector<std::string> cards = Between(xml, "<![CDATA[", "]]>");
        // The three lists are used in parallel below, entry i of each describing the same
        // response. These fatal checks stop the test before a shorter list could be indexed past
        // its end.
        ASSERT_EQ(hrefs.size(), 200u);
        ASSERT_EQ(etags.size(), 200u);
        ASSERT_EQ(cards.size(), 200u);
        std::vector<DavResponse> expected;
        for (std::size_t i = 0; i < hrefs.size(); ++i) {
            std::string card;
            // Drops a CR directly before a LF and keeps everything else, so "A\r\nB" becomes
            // "A\nB". The bounds test comes before the look at the next character, for a card that
            // ends in a CR.
            for (std::size_t at = 0; at < cards[i].size(); ++at)
                if (!(cards[i][at] == '\r' && at + 1 < cards[i].size() && cards[i][at + 1] == '\n'))
                    card += cards[i][at];
            expected.push_back({hrefs[i], 0, {{"getetag", etags[i]}, {"address-data", card}}});
        }
        // As the reader asks for it, and in every size of read up to past the length of a response, so that a
        // read ends at every place of a card, and in a few longer ones. Wine's reader needs its first read to
        // hold the four bytes that tell the encoding.
        std::vector<std::size_t> readSizes{0};
        // Raising the size by one shifts the places where reads end: 64 ends them at 64, 128, 192,
        // and 65 at 65, 130, 195. With the 0 above and the six below, that makes 644 parses of
        // each file.
        for (std::size_t size = 64; size <= 700; ++size)
            readSizes.push_back(size);
        // Reads of 4096 end at multiples of 4096, while reads of 4093 end at 4093, 8186 and so on,
        // three bytes further off each time.
        readSizes.insert(readSizes.end(), {1021, 2048, 4093, 4096, 8191, 65536});
        for (const std::size_t readSize : readSizes) {
            SCOPED_TRACE("reads of " + std::to_string(readSize) + " bytes");
            const Multistatus read = ParseMultistatus(xml, readSize);
            // Must come before the loop, which indexes both lists by the expected size. Comparing
            // one by one with a fatal check then prints a single differing response instead of two
            // lists of 200, and doesn't repeat the failure for the remaining read sizes.
            ASSERT_EQ(read.responses.size(), expected.size());
            for (std::size_t i = 0; i < expected.size(); ++i)
                ASSERT_EQ(read.responses[i], expected[i]) << i;
        }
    }
}
