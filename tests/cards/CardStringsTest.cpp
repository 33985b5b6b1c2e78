#include "card/LightCrypt.h"
#include "directory/cards/ResourceItem.h"
#include "directory/cards/ResourceList.h"
#include "directory/cards/VCGResource.h"
#include "tests/cards/HandMadePe.h"
#include "tests/support/CardFields.h"
#include "tests/support/TempDir.h"
#include <gtest/gtest.h>
#include <climits>
#include <fstream>
#include <iterator>
#include <set>
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

TEST(CardStrings, EveryCarriableCharacterSurvivesTheMakerAndTheReader) {
    const CardDescription card = Description("fixtures/every-character.card");
    std::set<char> used;
    for (const std::string& field : card.Fields)
        used.insert(field.begin(), field.end());
    EXPECT_EQ(used, std::set<char>(TLightCrypt::PlainAlphabet.begin(), TLightCrypt::PlainAlphabet.end()))
        << "the fixture should use the whole alphabet";
    EXPECT_EQ(ImportedFields("fixtures/card.exe"), card.Fields);
}

// A card's fields resource from someone else: a byte that is no UTF-8 is read as U+FFFD, and the fields it does not
// hold come from the string table. A card made before the resource has none.
TEST(CardStrings, TheFieldsResourceIsReadAsValidUtf8AndWhatItLacksFromTheStrings) {
    TVCGResource stray("fixtures/stray-fields.exe");
    const std::optional<std::string> fields = stray.Fields();
    ASSERT_TRUE(fields);
    EXPECT_EQ(*fields, std::string("Fabryka \xEF\xBF\xBD \0\xC5\x81ukasz", 20));
    const exchange::Contact owner =
        exchange::CardOwner([&](std::int32_t id) { return stray.GetString(id); }, fields);
    using F = exchange::ContactField;
    EXPECT_EQ(owner[F::Company], "Fabryka \xEF\xBF\xBD ");
    EXPECT_EQ(owner[F::FirstName], "\xC5\x81ukasz");
    EXPECT_EQ(owner[F::LastName], "Nowak");
    EXPECT_FALSE(TVCGResource("fixtures/sample-card.exe").Fields());
}

// File names are UTF-8 like every text of the program; on Windows the A calls take them in the code page
// the manifest declares, so the name on the disk is the one the user sees.
TEST(CardStrings, ACardUnderANameInAnyScriptIsRead) {
    const TempDir dir;
    std::ifstream in("fixtures/card.exe", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string path = dir.Write("Карточка 山田 Łódź.exe", bytes);
#ifdef _WIN32
    wchar_t wide[MAX_PATH] = L"";
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide, MAX_PATH);
    EXPECT_NE(GetFileAttributesW(wide), INVALID_FILE_ATTRIBUTES)
        << "the name on the disk is the UTF-16 of the name";
#endif
    EXPECT_EQ(ImportedFields(path), Description("fixtures/every-character.card").Fields);
}

TEST(CardStrings, EmptyFieldsReadAsEmpty) {
    const CardDescription card = Description("fixtures/sample.card");
    const auto fields = ImportedFields("fixtures/sample-card.exe");
    EXPECT_EQ(fields, card.Fields);
    for (std::size_t i : {6u, 7u, 8u})
        EXPECT_EQ(fields[i], "") << CardStringId[i].Field;
    EXPECT_EQ(fields[0], "Zezado Vantoro");
}

TEST(CardStrings, IdsNoBlockHoldsReadAsEmpty) {
    TVCGResource reader("fixtures/card.exe");
    for (std::int32_t id : {14000, 14015, 14016, 13999, 1, 0, -1, INT_MIN, INT_MAX})
        EXPECT_EQ(reader.GetString(id), "") << id;
    EXPECT_NE(reader.GetString(14001), "") << "and the tree still answers afterwards";
}

TEST(CardStrings, OnlyTheFirstLanguageIsRead) {
    const TLightCrypt crypt;
    TVCGResource reader("fixtures/two-languages.exe");
    EXPECT_EQ(crypt.Decrypt(reader.GetString(14001)), "Zezado Vantoro");
    EXPECT_EQ(crypt.Decrypt(reader.GetString(14002)), "Jean");
}

TEST(CardStrings, ACardWithoutStringTablesReadsAsEmpty) {
    TVCGResource reader("fixtures/no-strings.exe");
    for (const TCardString& s : CardStringId)
        EXPECT_EQ(reader.GetString(s.Id), "") << s.Field;
}

TEST(CardStrings, AnExecutableWithoutResourcesFailsOnTheFirstString) {
    TVCGResource reader("fixtures/no-resources.exe");
    try {
        reader.GetString(14001);
        FAIL() << "no error without resources";
    } catch (const EExeError& error) {
        EXPECT_EQ(error.Message(), "No resources in this file.");
    }
}

TEST(CardStrings, ConstructionPassesTheReadersErrors) {
    try {
        TVCGResource reader("fixtures/every-character.card");
        FAIL() << "a description opened as a card";
    } catch (const EExeError& error) {
        EXPECT_EQ(error.Message(), "unrecognized file format");
    }
}

TEST(CardStrings, SearchItemKeepsTheLastHit) {
    TVCGResource reader("fixtures/sample-card.exe");
    TExeImage image("fixtures/sample-card.exe");
    TResourceItem& strings = image.ResourceRoot().ItemAt(0);
    reader.SearchItem(strings, 14003);
    EXPECT_EQ(TLightCrypt().Decrypt(reader.LastHit()), "Dupont");
    reader.SearchItem(strings, 14007);
    EXPECT_EQ(TLightCrypt().Decrypt(reader.LastHit()), "Dupont") << "an empty string is no hit";
}

// Two root entries of type 6, each with its own block 876: the later one decides.
TEST(CardStrings, TheLastRootTypeWithAHitDecides) {
    ByteImage s;
    s.Directory(0x00, 0, 2);
    s.Entry(0x00, 0, 6, kSubDirectory | 0x20);
    s.Entry(0x00, 1, 6, kSubDirectory | 0x50);
    for (std::size_t dir : {0x20u, 0x50u}) {
        s.Directory(dir, 0, 1);
        s.Entry(dir, 0, 876, kSubDirectory | static_cast<std::uint32_t>(dir + 0x18));
        s.Directory(dir + 0x18, 0, 1);
        s.Entry(dir + 0x18, 0, 0, 0x80);
    }
    s.Entry(0x50 + 0x18, 0, 0, 0x90);
    std::size_t end = 0xA0;
    auto block = [&](std::u16string_view second) {
        const std::size_t start = end;
        end = s.String(end, u"");
        end = s.String(end, second);
        for (int i = 2; i < 16; ++i)
            end = s.String(end, u"");
        return static_cast<std::uint32_t>(start);
    };
    const std::uint32_t first = block(u"first"), second = block(u"second");
    s.DataEntry(0x80, kSectionAddress + first, second - first);
    s.DataEntry(0x90, kSectionAddress + second, static_cast<std::uint32_t>(end) - second);
    const TempFile file(HandMadePe(s));
    TVCGResource reader(file.Path());
    EXPECT_EQ(reader.GetString(14001), "second");
}

} // namespace
