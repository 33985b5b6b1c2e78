#pragma once
#include <span>
#include <string_view>

namespace duplicates {

// The full first names that `folded` (a first name folded by dataset::SearchFold) is a common short form
// of: "bob" -> "robert", "jon" -> "john", "jonathan". Empty for a name that is no short form.
std::span<const std::string_view> FullNamesOf(std::string_view folded);

} // namespace duplicates
