#pragma once
#include "contact/Contact.h"
#include "directory/exchange/ColumnMapping.h"
#include "directory/exchange/ReadReport.h"
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// CSV as RFC 4180 has it, and as spreadsheets and address books write it: a header row, values quoted with
// doubled quotes inside, line breaks inside quotes, LF or CR LF, a BOM; comma, semicolon or tab between values
// (the one the header row uses most); UTF-8, UTF-16 or Windows-1252 text.
class CsvReader {
public:
    // A value is kept up to kMaxValue bytes; the rest of it is skipped.
    static constexpr std::size_t kMaxValue = 256 * 1024;

    // `bytes` must outlive the reader. Reads the header row at once.
    explicit CsvReader(std::string_view bytes);

    const std::vector<std::string>& Header() const { return header_; }
    char Separator() const { return separator_; }

    // The next row's values in UTF-8 (as many as the header has), without the apostrophe the export puts
    // before a value a spreadsheet would run (FormulaGuard.h); nothing at the end of the file. A quote that
    // is never closed refuses the rest of the file, as one row, in Report().
    std::optional<std::vector<std::string>> NextRow();

    // The next row's contact by `mapping` (see ContactFromRow); a row with no value for a field is refused.
    std::optional<Contact> NextContact(const ColumnMapping& mapping);

    std::size_t Position() const { return pos_; }
    std::size_t Size() const { return text_.size(); }
    ReadReport& Report() { return report_; }
    const ReadReport& Report() const { return report_; }

private:
    // One record's values as written; false at the end of the text.
    bool Record(std::vector<std::string>& values, std::size_t& line, bool& closed);

    std::string converted_;
    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t lineNumber_ = 1;
    std::size_t rowLine_ = 0;
    char separator_ = ',';
    std::vector<std::string> header_;
    ReadReport report_;
};

// A row's contact by the mapping; several columns of one field are joined by a blank, the lines of an
// Address by a line break. A MeetingDate that is no
// date is left out, counted in the report under its column, and so is a column mapped to a local-only field.
Contact ContactFromRow(std::vector<std::string> row, const std::vector<std::string>& header,
                       const ColumnMapping& mapping, ReadReport& report);

// The UTF-8 BOM and the header row of the nineteen field names; then one row per contact, each value that a
// spreadsheet would run as a formula behind an apostrophe (FormulaGuard.h).
void AppendCsvHeader(std::string& out);
void AppendCsvRow(std::string& out, const Contact& contact);

} // namespace exchange
