#pragma once
#include <string>
#include <string_view>

namespace duplicates {

// The digits a phone number is compared by: its national number, however it was written. Spaces, dots,
// dashes, slashes and brackets are ignored; an international prefix ("+" or "00") and the country code after
// it are dropped, and so is the trunk "0" of a national form (also a "(0)" written after the country code),
// so "+44 (0)20 7946 0958", "0044 20 7946 0958" and "020-7946-0958" give one key. Text after the number
// ("ext. 12") is not part of it. Empty for a text with fewer than kMinDigits digits left: short numbers and
// extensions never tell people apart.
std::string PhoneKey(std::string_view text);
inline constexpr std::size_t kMinDigits = 6;

} // namespace duplicates
