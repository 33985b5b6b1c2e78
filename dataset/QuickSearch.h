#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace dataset {

// The words typed into a quick search, folded as SearchFold folds, and whether a record's text holds
// every one of them.
class QuickSearch {
public:
    // Words are separated by blanks; an empty or blank text searches for nothing.
    void SetText(std::string_view typed);
    const std::string& Text() const { return text_; }
    bool Active() const { return !words_.empty(); }
    // `folded`: the record's texts folded by SearchFold, joined by a character no word holds.
    bool Matches(std::string_view folded) const;
    // The same on a packed record (Record.h) whose texts are all ASCII, read in place: `isText` says by
    // field which values are texts; a word must lie within one of them.
    bool MatchesInPlace(std::string_view record, const std::vector<bool>& isText) const;
    // Every record that `other` lets through is let through by this search too (its words each lie
    // within a word of `other`), so narrowing to `other` only needs to look at this search's records.
    bool Contains(const QuickSearch& other) const;

    // The separator of the texts joined for Matches.
    static constexpr char kSeparator = '\n';

private:
    std::string text_;
    std::vector<std::string> words_;
};

} // namespace dataset
