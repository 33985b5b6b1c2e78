// The one form a meeting date takes in a Contact, from the forms files bring. In a file of its own: only the
// readers need it, and the card, which links the fields, reads no contact.
#include "contact/Contact.h"

namespace exchange {

namespace {

// Reads `width` digits at `pos`, moving past them.
bool Digits(std::string_view s, std::size_t& pos, int width, int& value) {
    // Tested before any digit is read, so the loop stays inside the text; on failure pos has not
    // moved.
    if (pos + width > s.size())
        return false;
    value = 0;
    for (int i = 0; i < width; ++i) {
        const char c = s[pos + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    pos += width;
    return true;
}

// In the basic form nothing is consumed, so a stray separator fails as a non-digit in the next
// Digits call.
bool Skip(std::string_view s, std::size_t& pos, char c, bool extended) {
    if (!extended)
        return true;
    if (pos < s.size() && s[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

bool ValidDay(int y, int m, int d) {
    // February has 29 here; the leap test below then turns down 1900-02-29 but keeps 2000-02-29.
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 100 || m < 1 || m > 12 || d < 1 || d > days[m - 1])
        return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m != 2 || d <= 28 || leap;
}

// Holds for 0 to 99 only, which is why a year is written in two halves: 2024 as 20 and 24.
void AppendTwoDigits(std::string& out, int v) {
    out += static_cast<char>('0' + v / 10);
    out += static_cast<char>('0' + v % 10);
}

} // namespace

void AppendNormalDate(std::string& out, int year, int month, int day, int hour, int minute, int second) {
    AppendTwoDigits(out, year / 100);
    AppendTwoDigits(out, year % 100);
    for (int part : {month, day}) {
        out += '-';
        AppendTwoDigits(out, part);
    }
    // Midnight counts as no time of day: "2024-05-01T00:00" comes back as "2024-05-01".
    if (!hour && !minute && !second)
        return;
    char separator = 'T';
    for (int part : {hour, minute, second}) {
        out += separator;
        AppendTwoDigits(out, part);
        separator = ':';
    }
}

std::string NormalDate(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // A dash after the year demands the second one too, so "2024-0501" is refused.
    const bool extended = text.size() > 4 && text[4] == '-';
    std::size_t pos = 0;
    int y, m, d, hh = 0, mm = 0, ss = 0;
    if (!Digits(text, pos, 4, y) || !Skip(text, pos, '-', extended) || !Digits(text, pos, 2, m) ||
        !Skip(text, pos, '-', extended) || !Digits(text, pos, 2, d) || !ValidDay(y, m, d))
        return {};
    if (pos < text.size()) {
        if (text[pos] != 'T' && text[pos] != 't' && text[pos] != ' ')
            return {};
        ++pos;
        // The time's form is judged apart from the date's, so "20240501T09:30" is read and gives
        // "2024-05-01T09:30:00".
        const bool timeExtended = pos + 2 < text.size() && text[pos + 2] == ':';
        if (!Digits(text, pos, 2, hh) || !Skip(text, pos, ':', timeExtended) || !Digits(text, pos, 2, mm))
            return {};
        // Seconds may be missing, but whatever follows the minutes must be seconds in the same
        // form.
        if (pos < text.size() && (!Skip(text, pos, ':', timeExtended) || !Digits(text, pos, 2, ss)))
            return {};
        // Text left over, such as a zone's "Z" after the seconds, refuses the whole value rather
        // than being dropped.
        if (pos != text.size() || hh > 23 || mm > 59 || ss > 59)
            return {};
    }
    std::string out;
    AppendNormalDate(out, y, m, d, hh, mm, ss);
    return out;
}

} // namespace exchange
