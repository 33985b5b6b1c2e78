#pragma once
#include "directory/cards/ResourceItem.h"
#include <vector>

// A string-table block: 16 strings, each a 16-bit length and that many UTF-16 units. String i
// of block B has the ID (B - 1) * 16 + i. An empty string is never found, nor is any string of a
// block without data.
class TStringResource : public TResourceItem {
public:
    using TResourceItem::TResourceItem;

    bool StringById(std::int32_t id, std::string& text) override;
    // One line per non-empty string: its ID, a comma, two blanks and the string in quotes.
    std::vector<std::string> ToTextList();

private:
    std::int64_t FirstId() const noexcept;
};
