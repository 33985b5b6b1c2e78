#include "directory/duplicates/PhoneKey.h"
#include <algorithm>
#include <array>

namespace duplicates {

namespace {

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '.' || c == '-' || c == '/' || c == '(' || c == ')';
}

// The length of the country code `digits` begin with. Country calling codes are a prefix code: 1 and 7 are
// one digit long, the two-digit ones are these, every other is three digits long.
std::size_t CountryCodeLength(std::string_view digits) {
    static constexpr std::array<std::string_view, 44> kTwoDigits = {
        "20", "27", "30", "31", "32", "33", "34", "36", "39", "40", "41", "43", "44", "45", "46",
        "47", "48", "49", "51", "52", "53", "54", "55", "56", "57", "58", "60", "61", "62", "63",
        "64", "65", "66", "81", "82", "84", "86", "90", "91", "92", "93", "94", "95", "98"};
    if (digits.empty())
        return 0;
    if (digits[0] == '1' || digits[0] == '7')
        return 1;
    if (digits.size() >= 2 &&
        std::find(kTwoDigits.begin(), kTwoDigits.end(), digits.substr(0, 2)) != kTwoDigits.end())
        return 2;
    return std::min<std::size_t>(3, digits.size());
}

} // namespace

std::string PhoneKey(std::string_view text) {
    std::string digits;
    bool plus = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c == '+' && digits.empty() && !plus)
            plus = true;
        else if (!IsSeparator(c) && !digits.empty())
            break; // "ext. 12", "x12", a second number after a comma
    }
    std::string_view national = digits;
    const bool international = plus || national.starts_with("00");
    if (international) {
        if (!plus)
            national.remove_prefix(2);
        national.remove_prefix(CountryCodeLength(national));
    } else if (national.size() == 11 && national[0] == '1') {
        national.remove_prefix(1); // North America's trunk prefix: "1 (555) 123-4567"
    }
    while (national.starts_with('0'))
        national.remove_prefix(1);
    if (national.size() < kMinDigits)
        return {};
    return std::string(national);
}

} // namespace duplicates
