#include "tools/cardgen/CardDescription.h"
#include "directory/cards/LightCrypt.h"
#include "directory/cards/VCGResource.h"
#include <algorithm>
#include <cstdio>

namespace {

// Drops spaces and tabs only, and gives an empty view for a text of nothing else. The result
// points into text, so it lasts no longer than the characters behind it.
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

std::string Describe(char c) {
    char text[32];
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x20 && code < 0x7F)
        std::snprintf(text, sizeof text, "'%c'", c);
    else
        std::snprintf(text, sizeof text, "the byte 0x%02X", code);
    return text;
}

bool IsControl(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code < 0x20 || code == 0x7F;
}

} // namespace

CardDescription ParseCardDescription(std::istream& in, std::string_view source) {
    CardDescription card;
    std::array<bool, CardStringId.size() + CardTextNames.size()> given{};
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        auto fail = [&](const std::string& what) {
            throw CardDescriptionError(std::string(source) + ":" + std::to_string(number) + ": " + what);
        };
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
        const auto field = std::find_if(CardStringId.begin(), CardStringId.end(),
                                        [&](const TCardString& s) { return s.Field == name; });
        const auto shown = std::find(CardTextNames.begin(), CardTextNames.end(), name);
        if (field != CardStringId.end()) {
            index = static_cast<std::size_t>(field - CardStringId.begin());
            target = &card.Fields[index];
            const auto bad = value.find_first_not_of(TLightCrypt::PlainAlphabet);
            if (bad != std::string_view::npos)
                fail(std::string(name) + ": a card cannot carry " + Describe(value[bad]));
        } else if (shown != CardTextNames.end()) {
            const auto offset = static_cast<std::size_t>(shown - CardTextNames.begin());
            index = CardStringId.size() + offset;
            target = &card.Texts[offset];
            const auto bad = std::find_if(value.begin(), value.end(), IsControl);
            if (bad != value.end())
                fail(std::string(name) + ": a card text cannot hold " + Describe(*bad));
        } else {
            fail(Quoted(name) + " is not a card field or card text");
        }
        if (given[index])
            fail(std::string(name) + " is given twice");
        given[index] = true;
        *target = value;
    }
    return card;
}
