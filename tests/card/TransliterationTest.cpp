#include "card/Transliteration.h"
#include "card/LightCrypt.h"
#include <gtest/gtest.h>

namespace {

struct Case {
    const char* typed;
    const char* plain;
};

// What a reader of each alphabet expects to see of a name in plain letters.
constexpr Case kCases[] = {
    // Latin letters with accents and letters of their own.
    {"Łukasz Wróblewski", "Lukasz Wroblewski"},
    {"Fabryka Łódź", "Fabryka Lodz"},
    {"ŁÓDŹ", "LODZ"},
    {"Straße", "Strasse"},
    {"Æble, Ærø", "Aeble, Aero"},
    {"Æ", "AE"},
    {"Œuvre", "Oeuvre"},
    {"Þórr Þ", "Thorr TH"},
    {"Müller-Lüdenscheidt", "Muller-Ludenscheidt"},
    {"Đorđe Dŭng", "Dorde Dung"},
    {"İstanbul ığdır", "Istanbul igdir"},
    {"François Ñúñez", "Francois Nunez"},
    // Cyrillic, ISO 9, its letters with marks as its system B spells them.
    {"Сергей Жуков", "Sergej Zhukov"},
    {"ЖУКОВ", "ZHUKOV"},
    {"Щукин, Шишкин, Чехов", "Shhukin, Shishkin, Chehov"},
    {"Юлия Ёлкина", "Yuliya Yolkina"},
    {"Цветков, Хабаровск", "Cvetkov, Habarovsk"},
    {"Игорь Объедков", "Igor Obedkov"},
    {"Київ, Ґалаґан, Євген", "Kiyiv, Galagan, Yevgen"},
    {"Љубица Њего Ђорђе", "Ljubica Njego Djordje"},
    // Greek, ELOT 743: the pairs, the accents, av before a voiced letter and af before a voiceless one.
    {"Ζωή Παπαδοπούλου", "Zoi Papadopoulou"},
    {"Ευάγγελος Αύγουστος", "Evangelos Avgoustos"},
    {"Ευτυχία", "Eftychia"},
    {"Θεσσαλονίκη ΧΑΝΙΑ", "Thessaloniki CHANIA"},
    {"Ψυχάρης Άγγελος", "Psycharis Angelos"},
    {"Μαΐου", "Maiou"},
    {"Αντώνης Ευ", "Antonis Ef"},
    // What has no plain spelling is left out, with the blanks it leaves at the ends.
    {"王小明", ""},
    {"山田 Taro", "Taro"},
    {"Marsh 马", "Marsh"},
    {"محمد Ali", "Ali"},
    // The five printable characters the cipher lacks, typographic signs and a tab.
    {"a^b`c{d}e|f", "ab'c(d)e/f"},
    {"O’Brien – “Ltd” …", "O'Brien - \"Ltd\" ..."},
    {"5 € ©", "5 EUR (c)"},
    {"a\tb", "a b"},
    {"ＡＢＣ ½", "ABC 1/2"},
    // What the cipher carries stays as it is.
    {"Ana-Maria O'Donnell <a+b@example.org> [R&D] #4 50% \"Q\" ~x", "Ana-Maria O'Donnell <a+b@example.org> [R&D] #4 50% \"Q\" ~x"},
};

TEST(CipherTransliteration, SpellsEachAlphabetAsItsReadersExpect) {
    for (const Case& c : kCases)
        EXPECT_EQ(CipherTransliteration(c.typed), c.plain) << c.typed;
}

TEST(CipherTransliteration, GivesOnlyWhatTheCipherCarries) {
    for (const Case& c : kCases)
        for (char ch : CipherTransliteration(c.typed))
            EXPECT_NE(TLightCrypt::PlainAlphabet.find(ch), std::string_view::npos) << c.typed;
}

} // namespace
