/*
 * Turns dates and times into a double and back: the whole part counts days from 1899-12-30 and the
 * fraction is the time of day. Parts is the form in the middle. Encode and Decode convert between
 * it and the double, while FormatDate, FormatTime, ParseDate and ParseTime convert between it and
 * text. Text is read through a Scanner, then checked by ValidParts, then encoded, since Encode
 * checks nothing itself. Windows and the other systems each supply their own CurrentFormat,
 * FormatDate, FormatTime and LocalNow; the rest is shared.
 */
#include "platform/DateTime.h"
#include "platform/Exception.h"
#include <cmath>
#include <cstdio>
#ifdef _WIN32
#include <windows.h>
#else
#include <ctime>
#endif

namespace platform {
namespace {

// How the user writes dates and times.
struct DateFormat {
    enum class Order { MonthDayYear, DayMonthYear, YearMonthDay } order = Order::MonthDayYear;
    char dateSeparator = '/';
    char timeSeparator = ':';
    std::string am = "AM";
    std::string pm = "PM";
};

// The order of the fields matters, because LocalNow and EncodeDateTime fill them by position.
// Months and days count from 1, and hours run from 0 to 23.
struct Parts {
    int year, month, day, hour, minute, second;
};

constexpr long long kEpochFromCivil = 693899; // days from 0000-03-01 to 1899-12-30, in the civil count below
constexpr int kSecondsPerDay = 86400;

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Days since 1899-12-30 of a proleptic Gregorian date; years counted from March so leap days come last.
long long DaysFromCivil(int year, int month, int day) {
    const long long y = year - (month <= 2 ? 1 : 0);
    const long long era = y / 400; // years here are never negative
    const long long yearOfEra = y - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April,
    // 306 for January. So 1900-01-01 is taken as month 10 of the year 1899 and comes out as day 2.
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - kEpochFromCivil;
}

// The inverse of DaysFromCivil, for days on or after 0000-03-01: the division by 146097, the days
// in 400 years, rounds toward zero and would pick the wrong era below that.
void CivilFromDays(long long days, int& year, int& month, int& day) {
    const long long z = days + kEpochFromCivil;
    const long long era = z / 146097;
    const long long dayOfEra = z - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 gives a year from 0 to 399.
    // For days = 2, dayOfEra is 109513 and 109440 / 365 gives 299, which with era 4 is the March
    // year 1899.
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

bool ValidParts(const Parts& p) {
    // The order of the tests matters: DaysInMonth indexes its table by month, so the month's range
    // must be checked first.
    return p.year >= 100 && p.year <= 9999 && p.month >= 1 && p.month <= 12 && p.day >= 1 &&
           p.day <= DaysInMonth(p.year, p.month) && p.hour >= 0 && p.hour < 24 && p.minute >= 0 &&
           p.minute < 60 && p.second >= 0 && p.second < 60;
}

// Before 12/30/1899 the whole days count backwards while the time of day still counts forwards.
double Encode(const Parts& p) {
    const auto day = static_cast<double>(DaysFromCivil(p.year, p.month, p.day));
    const double time = (p.hour * 3600 + p.minute * 60 + p.second) / double(kSecondsPerDay);
    // 6:00 on 1899-12-31 is 1.25, and 6:00 on 1899-12-29, which is day -1, is -1.25.
    return day >= 0 ? day + time : day - time;
}

Parts Decode(double value) {
    // Cutting toward zero on both sides leaves the time of day as the distance from the whole day,
    // so -1.25 gives day -1 at 6:00.
    double day = value >= 0 ? std::floor(value) : std::ceil(value);
    long long seconds = std::llround(std::fabs(value - day) * kSecondsPerDay);
    if (seconds >= kSecondsPerDay) {
        day += value >= 0 ? 1 : -1;
        seconds = 0;
    }
    Parts p{};
    CivilFromDays(static_cast<long long>(day), p.year, p.month, p.day);
    p.hour = static_cast<int>(seconds / 3600);
    p.minute = static_cast<int>(seconds / 60 % 60);
    p.second = static_cast<int>(seconds % 60);
    return p;
}

bool HasTime(const Parts& p) {
    return p.hour != 0 || p.minute != 0 || p.second != 0;
}

// The date in the format's order with numbers alone, for what the system cannot write.
std::string NumericDate(const Parts& p, const DateFormat& f) {
    // The year is padded to four digits, so ParseDate does not take it for a short year and move
    // it into another century.
    char buffer[32];
    const char s = f.dateSeparator;
    switch (f.order) {
    case DateFormat::Order::DayMonthYear:
        std::snprintf(buffer, sizeof buffer, "%d%c%d%c%04d", p.day, s, p.month, s, p.year);
        break;
    case DateFormat::Order::YearMonthDay:
        std::snprintf(buffer, sizeof buffer, "%04d%c%d%c%d", p.year, s, p.month, s, p.day);
        break;
    case DateFormat::Order::MonthDayYear:
        std::snprintf(buffer, sizeof buffer, "%d%c%d%c%04d", p.month, s, p.day, s, p.year);
        break;
    }
    return buffer;
}

#ifdef _WIN32

std::string LocaleText(LCTYPE type, const char* fallback) {
    char buffer[128];
    // The length returned includes the closing zero, so 1 means an empty setting and 0 a failure;
    // both give the fallback.
    const int n = GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, sizeof buffer);
    return n > 1 ? std::string(buffer, static_cast<std::size_t>(n - 1)) : fallback;
}

DateFormat CurrentFormat() {
    DateFormat f;
    const std::string pattern = LocaleText(LOCALE_SSHORTDATE, "M/d/yyyy");
    std::string letters; // d, M and y in the order the pattern first names them
    bool quoted = false;
    // For "dd.MM.yyyy" the letters become "dMy", and the separator is the '.' met while only d was
    // known. Quoted parts are literal text, so their letters name no field.
    for (char c : pattern) {
        if (c == '\'')
            quoted = !quoted;
        else if (!quoted && (c == 'd' || c == 'M' || c == 'y') && letters.find(c) == std::string::npos)
            letters += c;
        else if (!quoted && letters.size() == 1 && c != letters[0] && c != 'd' && c != 'M' && c != 'y')
            f.dateSeparator = c;
    }
    if (letters.starts_with("d"))
        f.order = DateFormat::Order::DayMonthYear;
    else if (letters.starts_with("y"))
        f.order = DateFormat::Order::YearMonthDay;
    const std::string timeSeparator = LocaleText(LOCALE_STIME, ":");
    // The format holds a single character, so a longer separator gives way to ':', which ParseTime
    // accepts in any case.
    f.timeSeparator = timeSeparator.size() == 1 ? timeSeparator[0] : ':';
    f.am = LocaleText(LOCALE_S1159, "AM");
    f.pm = LocaleText(LOCALE_S2359, "PM");
    return f;
}

SYSTEMTIME ToSystemTime(const Parts& p) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(p.year);
    st.wMonth = static_cast<WORD>(p.month);
    st.wDay = static_cast<WORD>(p.day);
    st.wHour = static_cast<WORD>(p.hour);
    st.wMinute = static_cast<WORD>(p.minute);
    st.wSecond = static_cast<WORD>(p.second);
    return st;
}

std::string FormatDate(const Parts& p) {
    const SYSTEMTIME st = ToSystemTime(p);
    char buffer[128];
    // The system writes years from 1601 on; earlier ones get the plain numeric form, which reads back.
    if (p.year >= 1601 &&
        GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buffer, sizeof buffer))
        return buffer;
    return NumericDate(p, CurrentFormat());
}

std::string FormatTime(const Parts& p) {
    const SYSTEMTIME st = ToSystemTime(p);
    char buffer[128];
    if (GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, buffer, sizeof buffer))
        return buffer;
    // The 24-hour form needs no AM or PM for ParseTime to read it back.
    std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d", p.hour, p.minute, p.second);
    return buffer;
}

Parts LocalNow() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
}

#else

DateFormat CurrentFormat() {
    // Outside Windows the defaults of DateFormat are the format, and FormatTime below writes the
    // same ':' and AM or PM.
    return {};
}

std::string FormatDate(const Parts& p) {
    return NumericDate(p, CurrentFormat());
}

std::string FormatTime(const Parts& p) {
    char buffer[32];
    // Hours 0 and 12 both show as 12, and 13 shows as 1; ParseTime undoes this with the same
    // remainder.
    const int hour12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
    std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d %s", hour12, p.minute, p.second,
                  p.hour < 12 ? "AM" : "PM");
    return buffer;
}

Parts LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

#endif

// Reads the text front to back; every step either takes what it expects or leaves the text as it was.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}
    bool AtEnd() const { return pos_ >= text_.size(); }
    bool Blanks() {
        const std::size_t start = pos_;
        while (!AtEnd() && (text_[pos_] == ' ' || text_[pos_] == '\t'))
            ++pos_;
        return pos_ > start;
    }
    // 1 to maxDigits digits; `digits` tells how many were read.
    bool Number(int maxDigits, int& value, int& digits) {
        value = 0;
        digits = 0;
        while (!AtEnd() && digits < maxDigits && text_[pos_] >= '0' && text_[pos_] <= '9') {
            value = value * 10 + (text_[pos_++] - '0');
            ++digits;
        }
        // A longer run of digits is refused, not cut: "12345" with maxDigits 4 gives false. The
        // digits read so far stay consumed, so a caller must give up on failure, as ParseDate and
        // ParseTime do.
        return digits > 0 && (AtEnd() || text_[pos_] < '0' || text_[pos_] > '9');
    }
    bool Char(char c) {
        if (AtEnd() || text_[pos_] != c)
            return false;
        ++pos_;
        return true;
    }
    bool Word(std::string_view word) {
        // An empty word would match anywhere and turn every time into an AM one. The subtraction
        // cannot wrap, since pos_ never passes the end.
        if (word.empty() || text_.size() - pos_ < word.size())
            return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            // Only ASCII letters are folded; other bytes of a locale's mark must match exactly.
            const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
            if (lower(text_[pos_ + i]) != lower(word[i]))
                return false;
        }
        pos_ += word.size();
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool DateSeparator(Scanner& in, const DateFormat& f) {
    // Each separator is judged alone, so "1/15-2027" is read too, whatever the format uses.
    return in.Char(f.dateSeparator) || in.Char('/') || in.Char('-') || in.Char('.');
}

bool ParseDate(Scanner& in, const DateFormat& f, Parts& p) {
    // The numbers are gathered first and p is filled only once all three are there. Their ranges
    // are left to ValidParts.
    int n[3], digits[3];
    for (int i = 0; i < 3; ++i)
        if ((i > 0 && !DateSeparator(in, f)) || !in.Number(4, n[i], digits[i]))
            return false;
    // The digits as typed decide about the century, not the value: "27" becomes 2027 and "30"
    // becomes 1930, but "0027" stays 27 and ValidParts refuses it.
    int yearDigits = 0;
    // Four digits first are a year in any order of the short date: the ISO form (2027-01-15) reads as well.
    const DateFormat::Order order = digits[0] == 4 ? DateFormat::Order::YearMonthDay : f.order;
    switch (order) {
    case DateFormat::Order::MonthDayYear:
        p.month = n[0], p.day = n[1], p.year = n[2], yearDigits = digits[2];
        break;
    case DateFormat::Order::DayMonthYear:
        p.day = n[0], p.month = n[1], p.year = n[2], yearDigits = digits[2];
        break;
    case DateFormat::Order::YearMonthDay:
        p.year = n[0], p.month = n[1], p.day = n[2], yearDigits = digits[0];
        break;
    }
    // Two digits name a year of the window 1930..2029, as Windows reads them by default.
    if (yearDigits <= 2)
        p.year += p.year < 30 ? 2000 : 1900;
    return true;
}

bool ParseTime(Scanner& in, const DateFormat& f, Parts& p) {
    int digits;
    const auto separator = [&] { return in.Char(f.timeSeparator) || in.Char(':'); };
    if (!in.Number(2, p.hour, digits) || !separator() || !in.Number(2, p.minute, digits))
        return false;
    // Seconds may be left out and keep the zero the caller put in p, but once the second separator
    // is taken digits must follow: "5:30:" is refused.
    if (separator() && !in.Number(2, p.second, digits))
        return false;
    in.Blanks();
    const bool am = in.Word(f.am) || in.Word("AM");
    const bool pm = !am && (in.Word(f.pm) || in.Word("PM"));
    if (am || pm) {
        // Beside a mark the hour must be on the 12-hour clock, so "17:30 PM" is refused. 12 AM
        // becomes 0, 12 PM stays 12 and 1 PM becomes 13; without a mark the hour is kept as typed.
        if (p.hour < 1 || p.hour > 12)
            return false;
        p.hour = p.hour % 12 + (pm ? 12 : 0);
    }
    return true;
}

} // namespace

double Now() {
    return Encode(LocalNow());
}

double Today() {
    Parts p = LocalNow();
    // With no time the result is a whole number, so it can be compared with other plain dates.
    p.hour = p.minute = p.second = 0;
    return Encode(p);
}

double EncodeDateTime(int year, int month, int day, int hour, int minute, int second) {
    const Parts p{year, month, day, hour, minute, second};
    if (!ValidParts(p))
        throw Exception("Invalid date and time " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                        std::to_string(day) + " " + std::to_string(hour) + ":" + std::to_string(minute) +
                        ":" + std::to_string(second));
    return Encode(p);
}

DateTimeParts DecodeDateTime(double value) {
    const Parts p = Decode(value);
    return {p.year, p.month, p.day, p.hour, p.minute, p.second};
}

std::string DateToText(double value) {
    return FormatDate(Decode(value));
}

std::string DateTimeToText(double value) {
    const Parts p = Decode(value);
    // The test is on the rounded parts: 2.000001 is less than a tenth of a second past midnight
    // and is written as a date alone, which reads back as midnight.
    return HasTime(p) ? FormatDate(p) + " " + FormatTime(p) : FormatDate(p);
}

std::optional<double> TryTextToDateTime(std::string_view text) {
    const DateFormat format = CurrentFormat();
    Scanner in(text);
    Parts p{};
    in.Blanks();
    if (!ParseDate(in, format, p))
        return std::nullopt;
    const bool blank = in.Blanks();
    // A time needs a blank before it; with none, the leftover text fails the AtEnd test below.
    // Blanks with nothing after them are no time, and the date stands at midnight.
    if (blank && !in.AtEnd() && !ParseTime(in, format, p))
        return std::nullopt;
    in.Blanks();
    // This is where a well-formed but impossible date, such as February 30, is refused, before
    // Encode would turn it into some other day.
    if (!in.AtEnd() || !ValidParts(p))
        return std::nullopt;
    return Encode(p);
}

double TextToDateTime(std::string_view text) {
    if (const std::optional<double> value = TryTextToDateTime(text))
        return *value;
    throw Exception("'" + std::string(text) + "' is not a valid date and time");
}

} // namespace platform
