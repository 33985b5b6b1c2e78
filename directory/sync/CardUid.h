#pragma once
#include <string>
#include <string_view>

namespace carddav {

// The UID of the first vCard in `text` (its value as written, unfolded); empty when it has none.
std::string UidOfCard(std::string_view text);

} // namespace carddav
