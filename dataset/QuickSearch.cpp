/*
 * Splits the typed text into distinct folded words and tests records against them, either on text
 * folded beforehand or directly on the packed bytes. All words must be found, in any order and as
 * parts of longer words. Without words every record matches.
 */
#include "dataset/QuickSearch.h"
#include "dataset/Record.h"
#include "dataset/SearchFold.h"
#include <algorithm>

namespace dataset {

void QuickSearch::SetText(std::string_view typed) {
    text_ = std::string(typed);
    words_.clear();
    const std::string folded = SearchFold(typed);
    for (std::size_t i = 0; i < folded.size();) {
        const std::size_t start = folded.find_first_not_of(" \t\r\n", i);
        if (start == std::string::npos)
            break;
        const std::size_t end = std::min(folded.find_first_of(" \t\r\n", start), folded.size());
        std::string word = folded.substr(start, end - start);
        // A repeated word would only cost another search of each record.
        if (std::find(words_.begin(), words_.end(), word) == words_.end())
            words_.push_back(std::move(word));
        i = end;
    }
}

bool QuickSearch::Matches(std::string_view folded) const {
    return std::all_of(words_.begin(), words_.end(),
                       [&](const std::string& word) { return folded.find(word) != std::string_view::npos; });
}

bool QuickSearch::MatchesInPlace(std::string_view record, const std::vector<bool>& isText) const {
    // Whether the bytes [at, at + size) lie within one text value; a find may also land on a length or a
    // date.
    const auto withinText = [&](std::size_t at, std::size_t size) {
        // Walks the values by their length prefixes until it reaches the one holding `at`. With
        // "ab" and "cd" packed, the texts occupy bytes 2-3 and 6-7: a hit at 6 passes, one at 4
        // falls on a length and fails.
        std::size_t valueAt = 0;
        for (std::size_t f = 0; f < isText.size() && valueAt + 2 <= record.size(); ++f) {
            const std::size_t begin = valueAt + 2;
            const std::size_t end = begin + LoadLe16(record.data() + valueAt);
            if (at < begin)
                return false;
            if (at < end)
                return isText[f] && at + size <= end;
            valueAt = end;
        }
        return false;
    };
    return std::all_of(words_.begin(), words_.end(), [&](const std::string& word) {
        // A hit outside a text does not settle it, as the same bytes may occur again later, so the
        // search resumes one byte further on.
        for (std::size_t at = FindAsciiFolded(record, word); at != std::string_view::npos;
             at = FindAsciiFolded(record, word, at + 1))
            if (withinText(at, word.size()))
                return true;
        return false;
    });
}

bool QuickSearch::Contains(const QuickSearch& other) const {
    // "smi" contains the search "smith", because any text holding "smith" also holds "smi".
    return std::all_of(words_.begin(), words_.end(), [&](const std::string& mine) {
        return std::any_of(other.words_.begin(), other.words_.end(),
                           [&](const std::string& theirs) { return theirs.find(mine) != std::string::npos; });
    });
}

} // namespace dataset
