/*
 * Reads built card programs back and compares what they carry with their source: the text fields
 * with the card descriptions, and the icon resource with its fixed format.
 */
#include "card/LightCrypt.h"
#include "tests/support/CardFields.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <set>

namespace {

TEST(CardFile, TheBuiltSampleCardYieldsTheFieldsOfItsDescription) {
    const CardDescription card = Description(VNTR_SAMPLE_CARD);
    const auto fields = ImportedFields(VNTR_SAMPLE_EXE);
    EXPECT_EQ(fields, card.Fields);
    // Counting the filled fields keeps two empty lists from passing as equal.
    int given = 0;
    for (const std::string& field : fields)
        given += !field.empty();
    EXPECT_EQ(given, 11);
    for (std::size_t i : {6u, 7u, 8u}) // Phone, Fax, Paget
        EXPECT_EQ(fields[i], "") << CardStringId[i].Field;
}

TEST(CardFile, ACardMadeWithTheCardMakerCarriesEveryAlphabetCharacterThrough) {
    const CardDescription card = Description(VNTR_EVERY_CHARACTER_CARD);
    std::set<char> used;
    for (const std::string& field : card.Fields)
        used.insert(field.begin(), field.end());
    // Compared as sets, so a character missing from the description and one outside the alphabet
    // both stop the test.
    ASSERT_EQ(used, std::set<char>(TLightCrypt::PlainAlphabet.begin(), TLightCrypt::PlainAlphabet.end()))
        << "the description should use the whole alphabet";
    EXPECT_EQ(ImportedFields(VNTR_EVERY_CHARACTER_EXE), card.Fields);
}

TEST(CardFile, TheCardProgramCarriesOneIconOf32By32In256Colours) {
    // Mapped as data, so none of the card's code runs while its resources can still be found.
    HMODULE card = LoadLibraryExA(VNTR_SAMPLE_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(card, nullptr);
    HRSRC found = FindResourceA(card, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(14)); // RT_GROUP_ICON
    ASSERT_NE(found, nullptr);
    const auto* group = static_cast<const BYTE*>(LockResource(LoadResource(card, found)));
    ASSERT_NE(group, nullptr);
    // The group header (reserved, type 1, count) and its one entry: width, height, colours, ..., bits.
    EXPECT_EQ(group[2] | group[3] << 8, 1);
    EXPECT_EQ(group[4] | group[5] << 8, 1);
    EXPECT_EQ(group[6], 32);
    EXPECT_EQ(group[7], 32);
    // The entry's bit count, low byte first: 8 bits give 256 colours.
    EXPECT_EQ(group[12] | group[13] << 8, 8);
    FreeLibrary(card);
}

} // namespace
