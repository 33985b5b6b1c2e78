#include "card/Transliteration.h"
#include "card/LightCrypt.h"
#include "dataset/SearchFold.h"
#include "platform/Utf8.h"
#include <algorithm>
#include <optional>
#include <vector>

namespace {

// How a small letter (or a pair of them, or a sign) is spelt in the cipher's characters. A letter whose
// spelling depends on the next one has a second spelling, taken when the next letter is one of `before`,
// or, with orAtEnd, when no letter follows.
struct Spelling {
    std::string_view from;
    std::string_view to;
    std::string_view before = {};
    std::string_view toBefore = {};
    bool orAtEnd = false;
};

// Letters with accents need no line here: the search folding takes them to their base letter, which is
// then looked up. The lines are for what that folding leaves outside the cipher, and for the letters the
// folding would take apart (й is not и with a mark to a reader of Russian).
constexpr Spelling kSpellings[] = {
    // Cyrillic, ISO 9: its letters without marks as they are (ц c, х h), those it writes with a mark (ж ž,
    // ч č, ю û) as its system B spells them in plain letters. System B's own marks written with ` (э e`,
    // ы y`, the signs ъ `` and ь `) are left out: the cipher lacks the character, and a name reads without.
    {"а", "a"}, {"б", "b"}, {"в", "v"}, {"г", "g"}, {"д", "d"}, {"е", "e"}, {"ё", "yo"}, {"ж", "zh"},
    {"з", "z"}, {"и", "i"}, {"й", "j"}, {"к", "k"}, {"л", "l"}, {"м", "m"}, {"н", "n"}, {"о", "o"},
    {"п", "p"}, {"р", "r"}, {"с", "s"}, {"т", "t"}, {"у", "u"}, {"ф", "f"}, {"х", "h"},
    {"ц", "c"}, {"ч", "ch"}, {"ш", "sh"}, {"щ", "shh"}, {"ъ", ""}, {"ы", "y"},
    {"ь", ""}, {"э", "e"}, {"ю", "yu"}, {"я", "ya"},
    // Ukrainian and Belarusian.
    {"є", "ye"}, {"і", "i"}, {"ї", "yi"}, {"ґ", "g"}, {"ў", "u"},
    // Serbian and Macedonian, as their own Latin alphabets write them, less the accents.
    {"ђ", "dj"}, {"ј", "j"}, {"љ", "lj"}, {"њ", "nj"}, {"ћ", "c"}, {"џ", "dz"}, {"ѓ", "gj"}, {"ќ", "kj"},
    {"ѕ", "dz"},
    // Greek, ELOT 743. The pairs first: a pair is spelt as one.
    {"ου", "ou"}, {"αυ", "av", "θκξπσςτφχψ", "af", true}, {"ευ", "ev", "θκξπσςτφχψ", "ef", true},
    {"ηυ", "iv", "θκξπσςτφχψ", "if", true}, {"γγ", "ng"}, {"γκ", "gk"}, {"γξ", "nx"}, {"γχ", "nch"},
    {"μπ", "mp"}, {"ντ", "nt"},
    {"α", "a"}, {"β", "v"}, {"γ", "g"}, {"δ", "d"}, {"ε", "e"}, {"ζ", "z"}, {"η", "i"}, {"θ", "th"},
    {"ι", "i"}, {"κ", "k"}, {"λ", "l"}, {"μ", "m"}, {"ν", "n"}, {"ξ", "x"}, {"ο", "o"}, {"π", "p"},
    {"ρ", "r"}, {"σ", "s"}, {"ς", "s"}, {"τ", "t"}, {"υ", "y"}, {"φ", "f"}, {"χ", "ch"}, {"ψ", "ps"},
    {"ω", "o"},
    // Latin letters the folding leaves as they are.
    {"ŋ", "n"}, {"ĸ", "q"}, {"ʼ", "'"},
    // Printable ASCII the cipher lacks.
    {"^", ""}, {"`", "'"}, {"{", "("}, {"}", ")"}, {"|", "/"},
    // Typographic signs.
    {"\u00A0", " "}, {"\u2002", " "}, {"\u2003", " "}, {"\u2009", " "}, {"\u202F", " "}, {"\u2010", "-"},
    {"\u2011", "-"}, {"\u2012", "-"}, {"\u2013", "-"}, {"\u2014", "-"}, {"\u2212", "-"}, {"\u2018", "'"},
    {"\u2019", "'"}, {"\u201A", "'"}, {"\u201C", "\""}, {"\u201D", "\""}, {"\u201E", "\""}, {"\u00AB", "\""},
    {"\u00BB", "\""}, {"\u2039", "'"}, {"\u203A", "'"}, {"\u2026", "..."}, {"\u00B7", "."}, {"\u2022", "*"},
    {"\u2044", "/"}, {"\u00D7", "x"}, {"\u00A9", "(c)"}, {"\u00AE", "(R)"}, {"\u2122", "(TM)"},
    {"\u20AC", "EUR"}, {"\u00A3", "GBP"}, {"\u00A5", "JPY"}, {"\u00A7", "S."}, {"\u00B0", " deg."},
};

const Spelling* SpellingOf(std::string_view from) {
    const auto found = std::find_if(std::begin(kSpellings), std::end(kSpellings),
                                    [&](const Spelling& s) { return s.from == from; });
    return found == std::end(kSpellings) ? nullptr : found;
}

// Greek letters with a dialytika are read on their own, never as the second letter of a pair.
bool HasDialytika(char32_t code) {
    return code == 0x03CA || code == 0x03CB || code == 0x0390 || code == 0x03B0 || code == 0x03AA ||
           code == 0x03AB;
}

// One character of the field: what it is as a small letter without accents, whether it was a capital.
struct Unit {
    std::string base;
    bool capital = false;
    bool pairs = true;
};

// Case folding takes a capital to its one small letter; it also spells a few small letters out (ß -> ss,
// ŉ -> ʼn) and takes some to another form of themselves (ς -> σ, ſ -> s, µ -> μ).
bool IsCapital(char32_t code, std::string_view folded) {
    constexpr char32_t kSmallForms[] = {0x00B5, 0x017F, 0x03C2, 0x03D0, 0x03D1, 0x03D5, 0x03D6,
                                        0x03F0, 0x03F1, 0x03F5, 0x1E9B, 0x1FBE};
    if (code == 0x1E9E || code == 0x0130) // ẞ -> ss, İ -> i with a dot above
        return true;
    const std::optional<platform::Utf8Char> first = platform::Utf8CharAt(folded, 0);
    return first && first->code != code && first->spelling.size() == folded.size() &&
           std::find(std::begin(kSmallForms), std::end(kSmallForms), code) == std::end(kSmallForms);
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool StartsWithLetter(const Unit& unit) {
    return !unit.base.empty() && (IsAsciiLetter(unit.base[0]) || static_cast<unsigned char>(unit.base[0]) >= 0x80);
}

std::vector<Unit> UnitsOf(std::string_view utf8) {
    std::vector<Unit> units;
    platform::ForEachUtf8Char(utf8, [&](const platform::Utf8Char& c) {
        Unit unit;
        const std::string folded = dataset::FoldCase(c.spelling);
        unit.capital = IsCapital(c.code, folded);
        unit.pairs = !HasDialytika(c.code);
        unit.base = c.code < 0x80 || SpellingOf(folded) ? folded : dataset::SearchFold(c.spelling);
        units.push_back(std::move(unit));
    });
    return units;
}

bool IsPlain(char c) {
    return TLightCrypt::PlainAlphabet.find(c) != std::string_view::npos;
}

// The spelling of a letter given the unit after it (none at the end).
std::string_view Spelt(const Spelling& spelling, const Unit* next) {
    if (spelling.before.empty())
        return spelling.to;
    const std::optional<platform::Utf8Char> following =
        next ? platform::Utf8CharAt(next->base, 0) : std::nullopt;
    if ((spelling.orAtEnd && !(next && StartsWithLetter(*next))) ||
        (following && spelling.before.find(following->spelling) != std::string_view::npos))
        return spelling.toBefore;
    return spelling.to;
}

// A unit's base in the cipher's characters, character by character; what has no spelling is left out. A base
// of a letter whose spelling depends on the next one is that letter alone.
void AppendSpelt(std::string& out, std::string_view base, const Unit* next) {
    platform::ForEachUtf8Char(base, [&](const platform::Utf8Char& c) {
        if (c.code < 0x80 && IsPlain(static_cast<char>(c.code)))
            out += static_cast<char>(c.code);
        else if (const Spelling* spelling = SpellingOf(c.spelling))
            out += Spelt(*spelling, next);
        else if (c.code == '\t')
            out += ' ';
    });
}

void Capitalize(std::string& text, bool allOfIt) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
            if (!allOfIt)
                return;
        }
    }
}

} // namespace

std::string CipherTransliteration(std::string_view utf8) {
    const std::vector<Unit> units = UnitsOf(utf8);
    std::string out;
    for (std::size_t i = 0; i < units.size();) {
        const Unit& unit = units[i];
        std::size_t taken = 1;
        std::string spelt;
        const Spelling* pair = nullptr;
        if (i + 1 < units.size() && unit.pairs && units[i + 1].pairs)
            pair = SpellingOf(unit.base + units[i + 1].base);
        if (pair) {
            taken = 2;
            spelt = Spelt(*pair, i + 2 < units.size() ? &units[i + 2] : nullptr);
        } else {
            AppendSpelt(spelt, unit.base, i + 1 < units.size() ? &units[i + 1] : nullptr);
        }
        if (unit.capital) {
            // The letter after; for a pair whose second letter is small, that one.
            const Unit* next = taken == 2 && !units[i + 1].capital ? &units[i + 1]
                               : i + taken < units.size()         ? &units[i + taken]
                                                                  : nullptr;
            Capitalize(spelt, !(next && !next->capital && StartsWithLetter(*next)));
        }
        out += spelt;
        i += taken;
    }
    const std::size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}
