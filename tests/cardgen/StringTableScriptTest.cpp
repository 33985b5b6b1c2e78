#include "contact/LightCrypt.h"
#include "tools/cardgen/StringTableScript.h"
#include <gtest/gtest.h>

namespace {

TEST(StringTableScript, EscapesQuotesBackslashesAndQuestionMarks) {
    EXPECT_EQ(ScriptLiteral(""), "\"\"");
    EXPECT_EQ(ScriptLiteral("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(ScriptLiteral("a\\b"), "\"a\\\\b\"");
    EXPECT_EQ(ScriptLiteral("?\?="), "\"\\077\\077=\"");
    EXPECT_EQ(ScriptLiteral("%s 'q' /*x*/"), "\"%s 'q' /*x*/\"");
}

TEST(StringTableScript, WritesTheFourteenStringsEncipheredInTheNeutralLanguage) {
    CardDescription card;
    card.Fields[0] = "Zezado";
    card.Fields[13] = "http://example.com/";
    const std::string script = StringTableScript(card);
    EXPECT_NE(script.find("LANGUAGE 0, 0\nSTRINGTABLE\nBEGIN\n"), std::string::npos);
    EXPECT_NE(script.find("  14001, " + ScriptLiteral(TLightCrypt().Encrypt("Zezado")) + "\n"),
              std::string::npos);
    EXPECT_NE(script.find("  14007, \"\"\n"), std::string::npos);
    EXPECT_NE(
        script.find("  14014, " + ScriptLiteral(TLightCrypt().Encrypt("http://example.com/")) + "\nEND\n"),
        std::string::npos);
}

} // namespace
