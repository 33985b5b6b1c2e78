#pragma once
#include <string>
#include <string_view>

// A spreadsheet opening a CSV file runs a value that starts with '=', '@', '+', '-', a tab or a carriage
// return as a formula (=HYPERLINK(...) and worse). The export writes such a value behind an apostrophe, which
// spreadsheets show as the text it guards, and the import takes that apostrophe away again.
namespace exchange {

// Whether the export writes the value behind an apostrophe: its text after any apostrophes it starts with
// begins like a formula and is not a number or a phone number as written ("-5", "+44 20 7946 0958",
// "+1 (555) 010-0199"). A value that starts with apostrophes of its own before such a text gets one more, so
// that the import, taking one away from exactly these values, gives back every value as it was.
bool NeedsFormulaGuard(std::string_view value);

// The value as the export writes it, before any quoting.
void AppendGuarded(std::string& out, std::string_view value);

// A value read from a CSV file, with the apostrophe the export put before it taken away.
std::string Unguarded(std::string value);

} // namespace exchange
