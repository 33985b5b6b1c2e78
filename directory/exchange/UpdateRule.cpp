/*
 * Decides, field by field, whether an update would replace a stored value with a plainer spelling
 * of the same text. Both values must fold equal first; only then are their characters counted and
 * compared, and the incoming value is emptied where it is the poorer.
 */
#include "directory/exchange/UpdateRule.h"
#include "dataset/SearchFold.h"
#include "platform/Utf8.h"

namespace exchange {
namespace {

// What tells two spellings of one text apart.
struct Forms {
    std::size_t beyondAscii = 0;
    bool capitals = false;
    bool smallLetters = false;
};

// A small letter of the alphabets that have capitals: Latin (whose search folding starts with a letter a to z),
// Greek and Cyrillic.
bool IsSmallLetter(char32_t code, std::string_view spelling) {
    if (code >= 'a' && code <= 'z')
        return true;
    if ((code >= 0x03AC && code <= 0x03CE) || (code >= 0x0430 && code <= 0x045F))
        return true;
    const std::string folded = dataset::SearchFold(spelling);
    return code >= 0xC0 && !folded.empty() && folded[0] >= 'a' && folded[0] <= 'z';
}

Forms FormsOf(std::string_view text) {
    Forms forms;
    platform::ForEachUtf8Char(text, [&](const platform::Utf8Char& c) {
        if (c.code >= 0x80)
            ++forms.beyondAscii;
        // A character that case folding changes is a capital; only the others are tested as small
        // letters, so digits and signs count as neither.
        if (dataset::FoldCase(c.spelling) != c.spelling)
            forms.capitals = true;
        else if (IsSmallLetter(c.code, c.spelling))
            forms.smallLetters = true;
    });
    return forms;
}

} // namespace

bool IsPoorerForm(std::string_view incoming, std::string_view stored) {
    if (incoming == stored || dataset::SearchFold(incoming) != dataset::SearchFold(stored))
        return false;
    const Forms in = FormsOf(incoming), kept = FormsOf(stored);
    // The count decides before case does: "Łódź" has three such characters, so "Lodz" is poorer,
    // while the reverse update goes through.
    if (in.beyondAscii != kept.beyondAscii)
        return in.beyondAscii < kept.beyondAscii;
    // A stored "MARSH" is in one case only, so an incoming "Marsh" or "marsh" replaces it.
    return kept.capitals && kept.smallLetters && !(in.capitals && in.smallLetters);
}

std::size_t DropPoorerForms(Contact& incoming, const Contact& stored) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < kFieldCount; ++i)
        if (!incoming.fields[i].empty() && IsPoorerForm(incoming.fields[i], stored.fields[i])) {
            incoming.fields[i].clear();
            ++kept;
        }
    return kept;
}

} // namespace exchange
