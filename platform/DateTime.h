#pragma once
#include <optional>
#include <string>
#include <string_view>

// Date-time values are days since 1899-12-30 at midnight; the fraction is the time of day.
// Texts use the user's short date form: on Windows the locale's, elsewhere the fixed M/d/yyyy with h:mm:ss
// AM/PM.
namespace platform {

double Now();
double Today();

// Date-time value of a calendar date and time; raises Exception for a date outside 1/1/100..12/31/9999.
double EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

struct DateTimeParts {
    int year, month, day, hour, minute, second;
};
// The calendar date and the time of day of a value, to the second.
DateTimeParts DecodeDateTime(double value);

// The date alone, in the short date form.
std::string DateToText(double value);
// The date, followed by a blank and the time when the value has a time of day.
std::string DateTimeToText(double value);

// A date in the short date form or the ISO form (2027-01-15), optionally followed by a time (hours and
// minutes, optionally seconds, 24-hour or with AM / PM). Surrounding blanks are ignored. Nothing for any
// other text, the empty one included.
std::optional<double> TryTextToDateTime(std::string_view text);
// The same, raising Exception "'text' is not a valid date and time" instead.
double TextToDateTime(std::string_view text);

} // namespace platform
