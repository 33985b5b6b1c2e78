/*
 * Checks how a contact's fields become the lines of an address block and the captions and enabling
 * of its mail and visit menu items. Contact() builds a record from name and text pairs,
 * GatherContactValues() picks values out of it by matching keys against field names, and the
 * result goes on to AddressBlock() or ContactMenuFor(). The expected values fix which lines stay
 * when empty and which field wins when several match a key.
 */
#include "directory/rules/ContactMenu.h"
#include <gtest/gtest.h>

namespace {

// The nineteen fields in column order, filled from name/text pairs; the rest stay empty.
ShownFields Contact(std::initializer_list<std::pair<const char*, const char*>> values) {
    ShownFields fields;
    // Order counts, since the last field that matches a key can decide its value. A pair whose
    // name is not in this list is dropped without an error.
    for (const char* name : {"LastName", "FirstName", "Company", "KeyWords", "Phone", "DirectPhone", "Fax",
                             "Title", "MeetingDate", "MeetingLocal", "Address", "City", "Zip", "State",
                             "Country", "Mail", "Paget", "HomePage", "ExeName"})
        fields.push_back({name, ""});
    for (const auto& [name, text] : values)
        for (FieldText& field : fields)
            if (field.name == name)
                field.text = text;
    return fields;
}

std::vector<std::string> BlockOf(const ShownFields& fields) {
    return AddressBlock(GatherContactValues(fields));
}

using Lines = std::vector<std::string>;

TEST(AddressBlock, OnlyAFirstNameGivesTheNameAndTwoEmptyLines) {
    EXPECT_EQ(BlockOf(Contact({{"FirstName", "Ada"}})), (Lines{"Ada", "", ""}));
}

TEST(AddressBlock, PairsJoinWithOneBlankOrStandAlone) {
    struct Case {
        ShownFields fields;
        Lines block;
    };
    // City with State, and Zip with Country, share a line that is there even when both are empty,
    // so an empty record gives two empty lines. The name line exists only if there is a first or
    // last name. Zip 12207 and USA without a city give an empty line, then "12207 USA".
    const Case cases[] = {
        {Contact({{"State", "NY"}}), {"NY", ""}},
        {Contact({{"City", "Albany"}}), {"Albany", ""}},
        {Contact({{"City", "Albany"}, {"State", "NY"}}), {"Albany NY", ""}},
        {Contact({{"Country", "Peru"}}), {"", "Peru"}},
        {Contact({{"Zip", "12207"}, {"Country", "USA"}}), {"", "12207 USA"}},
        {Contact({{"LastName", "Lovelace"}}), {"Lovelace", "", ""}},
        {Contact({{"FirstName", "Ada"}, {"LastName", "Lovelace"}}), {"Ada Lovelace", "", ""}},
        {Contact({}), {"", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlockOf(c.fields), c.block);
}

TEST(AddressBlock, AFullRecordGivesEveryLineInOrder) {
    // KeyWords, DirectPhone, MeetingDate, MeetingLocal and ExeName are filled but must not reach
    // the block. Title follows Fax in the record yet precedes Address in the block, so the order
    // is the block's own.
    ShownFields full = Contact({{"LastName", "Lovelace"},
                                {"FirstName", "Ada"},
                                {"Company", "Engines Ltd"},
                                {"KeyWords", "maths"},
                                {"Phone", "555-0100"},
                                {"DirectPhone", "555-0199"},
                                {"Fax", "555-0101"},
                                {"Title", "Analyst"},
                                {"MeetingDate", "12/10/1843"},
                                {"MeetingLocal", "London"},
                                {"Address", "12 Square Road"},
                                {"City", "London"},
                                {"Zip", "W1"},
                                {"State", "Middlesex"},
                                {"Country", "England"},
                                {"Mail", "ada@example.com"},
                                {"Paget", "555-0102"},
                                {"HomePage", "www.example.com"},
                                {"ExeName", "C:\\Cards\\ada.exe"}});
    EXPECT_EQ(BlockOf(full), (Lines{"Engines Ltd", "Ada Lovelace", "Analyst", "12 Square Road",
                                    "London Middlesex", "W1 England", "555-0100", "555-0101",
                                    "ada@example.com", "www.example.com", "555-0102"}));
}

TEST(AddressBlock, TheTelephoneLineIsThePhoneFieldNotTheDirectPhone) {
    // DirectPhone also contains PHONE, so a plain match on that key would let it stand in for
    // Phone.
    EXPECT_EQ(BlockOf(Contact({{"DirectPhone", "555-0199"}})), (Lines{"", ""}));
    EXPECT_EQ(BlockOf(Contact({{"Phone", "555-0100"}, {"DirectPhone", "555-0199"}})),
              (Lines{"", "", "555-0100"}));
}

TEST(AddressBlock, TextIsEveryLineEndedByCrLf) {
    EXPECT_EQ(AddressBlockText({"Ada", "", ""}), "Ada\r\n\r\n\r\n");
}

TEST(FieldKeys, MatchTheNameInCapitals) {
    EXPECT_TRUE(FieldHasKey("Mail", "MAIL"));
    EXPECT_TRUE(FieldHasKey("ExeName", "EXE"));
    EXPECT_TRUE(FieldHasKey("e_mail_2", "MAIL"));
    EXPECT_FALSE(FieldHasKey("HomePage", "MAIL"));
}

TEST(FieldKeys, MailAndHomePageTakeTheLastNonEmptyMatch) {
    // OtherMail matches MAIL later but is empty, so Mail keeps its place; OldHomePage is later and
    // filled, so it replaces HomePage. No name here contains EXE, which gives an empty text.
    ShownFields fields{{"Mail", "first@example.com"},
                       {"HomePage", "a.example.com"},
                       {"OtherMail", ""},
                       {"OldHomePage", "b.example.com"}};
    ContactValues values = GatherContactValues(fields);
    EXPECT_EQ(values.mail, "first@example.com");
    EXPECT_EQ(values.homePage, "b.example.com");
    EXPECT_EQ(LastTextForKey(fields, "MAIL"), "first@example.com");
    EXPECT_EQ(LastTextForKey(fields, "HOMEPAGE"), "b.example.com");
    EXPECT_EQ(LastTextForKey(fields, "EXE"), "");
}

TEST(FieldKeys, OtherKeysTakeTheLastMatchEvenWhenEmpty) {
    // HomeCity contains CITY and comes last, so its empty text replaces Paris.
    ContactValues values = GatherContactValues({{"City", "Paris"}, {"HomeCity", ""}});
    EXPECT_EQ(values.city, "");
}

TEST(ContactMenu, CaptionsAndEnablingFollowMailAndHomePage) {
    ContactMenuState none = ContactMenuFor(GatherContactValues(Contact({{"LastName", "Lovelace"}})));
    EXPECT_EQ(none.mailCaption, "&Mail to");
    EXPECT_FALSE(none.mailEnabled);
    // The blank after Visit stays when there is no address, while the mail caption ends without
    // one.
    EXPECT_EQ(none.visitCaption, "&Visit ");
    EXPECT_FALSE(none.visitEnabled);

    ContactMenuState both = ContactMenuFor(
        GatherContactValues(Contact({{"Mail", "ada@example.com"}, {"HomePage", "www.example.com"}})));
    EXPECT_EQ(both.mailCaption, "&Mail to ada@example.com");
    EXPECT_TRUE(both.mailEnabled);
    EXPECT_EQ(both.visitCaption, "&Visit www.example.com");
    EXPECT_TRUE(both.visitEnabled);
}

TEST(ContactMenu, AnAmpersandFromTheCardShowsAsWritten) {
    // A single ampersand in a menu caption marks the next character as the access key, so one from
    // the data must be doubled to be seen.
    ContactMenuState state = ContactMenuFor(GatherContactValues(Contact({{"HomePage", "a&b.example.com"}})));
    EXPECT_EQ(state.visitCaption, "&Visit a&&b.example.com");
}

} // namespace
