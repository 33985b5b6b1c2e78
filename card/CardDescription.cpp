#include "card/CardDescription.h"
#include "card/CardStrings.h"
#include "card/Transliteration.h"
#include "platform/Utf8.h"
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The characters of a line or part of one; refuses the line at the first byte that is not UTF-8.
template <class Fail> std::vector<platform::Utf8Char> Characters(std::string_view line, Fail&& fail) {
    std::vector<platform::Utf8Char> characters;
    for (std::size_t at = 0; at < line.size();) {
        const std::optional<platform::Utf8Char> c = platform::Utf8CharAt(line, at);
        if (!c) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(line[at]));
            fail("not UTF-8 text: the byte " + std::string(byte) + " after \"" +
                 std::string(line.substr(0, at)) + "\"; save the description as UTF-8");
        }
        characters.push_back(*c);
        at += c->spelling.size();
    }
    return characters;
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

bool IsControl(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// A character as the user typed it, with its number; a control character, which shows as nothing,
// by its number alone.
std::string Describe(const platform::Utf8Char& c) {
    char number[16];
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(c.code));
    if (IsControl(c.code))
        return std::string(number) + ", a control character";
    return Quoted(c.spelling) + " (" + number + ")";
}

// The first character of text that `refused` says no to, described; empty when there is none.
template <class Refused> std::string FirstRefused(std::string_view text, Refused&& refused, const char* why) {
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<platform::Utf8Char> c = platform::Utf8CharAt(text, at);
        if (!c)
            return "not UTF-8 text";
        if (refused(c->code))
            return why + Describe(*c);
        at += c->spelling.size();
    }
    return {};
}

} // namespace

std::string CardFieldRefusal(std::string_view value) {
    return FirstRefused(value, IsControl, "a card cannot carry ");
}

std::string TransliterationNote(const CardDescription& card) {
    std::string fields;
    for (std::size_t i = 0; i < card.Fields.size(); ++i) {
        const std::string plain = CipherTransliteration(card.Fields[i]);
        if (plain == card.Fields[i])
            continue;
        fields += (fields.empty() ? "" : ", ") + std::string(CardStringId[i].Field) + " " +
                  (plain.empty() ? std::string("left empty") : Quoted(plain));
    }
    if (fields.empty())
        return {};
    return "Directories older than this one read the card's fields in plain letters only; for them it carries " +
           fields + ".";
}

std::string CardTextRefusal(std::string_view value) {
    return FirstRefused(value, IsControl, "a card text cannot hold ");
}

void CheckCard(const CardDescription& card) {
    for (std::size_t i = 0; i < card.Fields.size(); ++i)
        if (const std::string why = CardFieldRefusal(card.Fields[i]); !why.empty())
            throw CardDescriptionError(std::string(CardStringId[i].Field) + ": " + why);
    for (std::size_t i = 0; i < card.Texts.size(); ++i)
        if (const std::string why = CardTextRefusal(card.Texts[i]); !why.empty())
            throw CardDescriptionError(std::string(CardTextNames[i]) + ": " + why);
}

CardDescription ParseCardDescription(std::istream& in, std::string_view source) {
    CardDescription card;
    std::array<bool, CardStringId.size() + CardTextNames.size()> given{};
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (number == 1 && line.starts_with(ByteOrderMark))
            line.erase(0, ByteOrderMark.size());
        auto fail = [&](const std::string& what) {
            throw CardDescriptionError(std::string(source) + ":" + std::to_string(number) + ": " + what);
        };
        Characters(line, fail); // the whole line, so that a stray byte in a comment is found too
        const std::string_view text = Trimmed(line);
        if (text.empty() || text.front() == '#')
            continue;
        const auto equals = text.find('=');
        if (equals == std::string_view::npos)
            fail("expected Field = text");
        const std::string_view name = Trimmed(text.substr(0, equals));
        const std::string_view value = Trimmed(text.substr(equals + 1));

        std::string* target = nullptr;
        std::size_t index = 0;
        std::string stored;
        const auto field = std::find_if(CardStringId.begin(), CardStringId.end(),
                                        [&](const TCardString& s) { return s.Field == name; });
        const auto shown = std::find(CardTextNames.begin(), CardTextNames.end(), name);
        if (field != CardStringId.end()) {
            index = static_cast<std::size_t>(field - CardStringId.begin());
            target = &card.Fields[index];
            if (const std::string why = CardFieldRefusal(value); !why.empty())
                fail(std::string(name) + ": " + why);
            stored = value;
        } else if (shown != CardTextNames.end()) {
            const auto offset = static_cast<std::size_t>(shown - CardTextNames.begin());
            index = CardStringId.size() + offset;
            target = &card.Texts[offset];
            if (const std::string why = CardTextRefusal(value); !why.empty())
                fail(std::string(name) + ": " + why);
            stored = value;
        } else {
            fail(Quoted(name) + " is not a card field or card text");
        }
        if (given[index])
            fail(std::string(name) + " is given twice");
        given[index] = true;
        *target = std::move(stored);
    }
    return card;
}
