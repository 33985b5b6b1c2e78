/*
 * Reads CSV text into contacts and writes contacts as CSV. The reader's constructor brings the
 * input to UTF-8, picks the separator and takes the header row; after that, NextContact draws rows
 * from NextRow, which draws raw records from Record, and ContactFromRow turns each row into a
 * contact by the column mapping. They all advance one shared position, so rows come once and in
 * file order, and what is refused or ignored goes into the report. The writing side only appends
 * to the caller's string: the header first, then a row per contact, with quotes and formula guards
 * where a value needs them.
 */
#include "directory/exchange/Csv.h"
#include "directory/exchange/FormulaGuard.h"
#include "directory/exchange/TextValues.h"
#include "directory/exchange/Charsets.h"
#include "platform/Utf8.h"
#include "platform/Utf16.h"
#include <algorithm>
#include <array>

namespace exchange {
namespace {

using F = ContactField;

// The separator the header line uses most, outside quotes; a comma when it uses none.
char DetectSeparator(std::string_view text) {
    std::array<std::size_t, 3> counts{};
    constexpr std::array<char, 3> candidates = {',', ';', '\t'};
    bool quoted = false;
    for (char c : text.substr(0, std::min(text.size(), text.find_first_of("\r\n")))) {
        // A doubled quote flips this twice and so changes nothing. In the header Name;"Phone,
        // home";Mail the comma is inside quotes, so the counts are 0 for comma and 2 for
        // semicolon.
        if (c == '"')
            quoted = !quoted;
        for (std::size_t i = 0; i < candidates.size(); ++i)
            if (!quoted && c == candidates[i])
                ++counts[i];
    }
    // On a tie the first candidate wins: comma before semicolon, semicolon before tab.
    const auto best = std::max_element(counts.begin(), counts.end());
    return *best ? candidates[best - counts.begin()] : ',';
}

// The bytes that make a value be written in quotes.
constexpr auto kNeedsQuotes = [] {
    std::array<bool, 256> table{};
    // Semicolon and tab are here although rows are written with commas, so that a program
    // splitting at either of them still gets the value whole.
    for (unsigned char c : {',', '"', '\r', '\n', ';', '\t'})
        table[c] = true;
    return table;
}();

bool NeedsQuotes(std::string_view v) {
    if (!v.empty() && (v.front() == ' ' || v.back() == ' '))
        return true;
    // The cast keeps the index within 0 to 255; where char is signed, a UTF-8 byte above 127 would
    // give a negative one.
    return std::any_of(v.begin(), v.end(), [](char c) { return kNeedsQuotes[static_cast<unsigned char>(c)]; });
}

// Guarded against formulas first; the apostrophe needs no quotes, and a guarded value starts with no blank.
void AppendValue(std::string& out, std::string_view v) {
    if (!NeedsQuotes(v)) {
        AppendGuarded(out, v);
        return;
    }
    out += '"';
    if (NeedsFormulaGuard(v))
        out += '\'';
    // Each turn copies up to and including a quote, then adds a second one. The value say "hi"
    // comes out as "say ""hi""".
    for (std::size_t quote; (quote = v.find('"')) != std::string_view::npos; v.remove_prefix(quote + 1))
        out.append(v.data(), quote + 1) += '"';
    out += v;
    out += '"';
}

} // namespace

CsvReader::CsvReader(std::string_view bytes) {
    // These two byte order marks mean UTF-16; the first byte tells whether the high byte of each
    // unit comes first. The mark itself is not passed on for conversion.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        converted_ = platform::Utf8FromUtf16Bytes(bytes.substr(2), bytes[0] == '\xFE');
        text_ = converted_;
    } else {
        const bool bom = bytes.starts_with("\xEF\xBB\xBF");
        // Here text_ views the caller's bytes, not a copy, unless the conversion below replaces
        // it.
        text_ = bytes;
        pos_ = bom ? 3 : 0;
        // One text is one encoding: a file that is not UTF-8 throughout is Windows-1252 throughout.
        if (!platform::IsValidUtf8(text_.substr(pos_))) {
            converted_ = platform::Utf8FromWestern(text_.substr(pos_));
            text_ = converted_;
            // The converted text starts after any mark, so reading starts at its beginning.
            pos_ = 0;
        }
    }
    separator_ = DetectSeparator(text_.substr(pos_));
    std::size_t line = 0;
    bool closed = true;
    // Passes over leading rows whose values are all empty. When the text holds no other row, the
    // header stays empty.
    while (header_.empty() && Record(header_, line, closed)) {
        if (std::all_of(header_.begin(), header_.end(), [](const std::string& v) { return v.empty(); }))
            header_.clear();
    }
    for (std::string& title : header_)
        title = std::string(Trim(title));
}

// Splits off one record starting at pos_ and leaves pos_ after its line break. `line` gets the
// line the record starts on, which differs from the line it ends on when a quoted value spans
// several. A text ending in a line break gives no extra record, while a blank line gives one with
// a single empty value.
bool CsvReader::Record(std::vector<std::string>& values, std::size_t& line, bool& closed) {
    values.clear();
    if (pos_ >= text_.size())
        return false;
    line = lineNumber_;
    closed = true;
    std::string value;
    bool quoted = false;
    const auto append = [&](std::size_t end) {
        if (value.size() < kMaxValue)
            value.append(text_.substr(pos_, std::min(end - pos_, kMaxValue - value.size())));
        // Moves on even when the value is full, so an overlong value is shortened but the columns
        // after it stay in place.
        pos_ = end;
    };
    // Runs of plain text are taken whole, up to the next byte that means something.
    while (pos_ < text_.size()) {
        if (quoted) {
            const std::size_t quote = std::min(text_.find('"', pos_), text_.size());
            lineNumber_ += static_cast<std::size_t>(
                std::count(text_.begin() + static_cast<std::ptrdiff_t>(pos_),
                           text_.begin() + static_cast<std::ptrdiff_t>(quote), '\n'));
            append(quote);
            // Only reached with no closing quote found, since a quote found lies before the end.
            // `quoted` stays true, and that is how `closed` becomes false.
            if (pos_ == text_.size())
                break;
            ++pos_;
            // Two quotes in a row stand for one quote in the value and the quoted part goes on; a
            // single one ends it. Text after it still joins the same value, so "ab"cd reads as
            // abcd.
            if (pos_ < text_.size() && text_[pos_] == '"') {
                if (value.size() < kMaxValue)
                    value += '"';
                ++pos_;
            } else {
                quoted = false;
            }
            continue;
        }
        std::size_t end = pos_;
        while (end < text_.size() && text_[end] != '"' && text_[end] != separator_ && text_[end] != '\r' &&
               text_[end] != '\n')
            ++end;
        append(end);
        if (pos_ == text_.size())
            break;
        const char c = text_[pos_++];
        if (c == '"') {
            quoted = true;
        } else if (c == separator_) {
            values.push_back(std::move(value));
            // A string moved from may hold anything, so it is emptied before the next value is
            // gathered.
            value.clear();
        } else {
            // CR LF is taken as one break, so it neither counts as two lines nor leaves a blank
            // record behind.
            if (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n')
                ++pos_;
            ++lineNumber_;
            break;
        }
    }
    closed = !quoted;
    // The last value has no separator after it and is added here; a record ending in a separator
    // thus gets a final empty value.
    values.push_back(std::move(value));
    return true;
}

std::optional<std::vector<std::string>> CsvReader::NextRow() {
    std::vector<std::string> values;
    std::size_t line = 0;
    bool closed = true;
    while (Record(values, line, closed)) {
        if (!closed) {
            report_.Refuse(line, "a quoted value that is never closed (the rest of the file)");
            return std::nullopt;
        }
        // This also passes over rows made only of separators, such as ",,", without reporting
        // them.
        if (std::all_of(values.begin(), values.end(), [](const std::string& v) { return v.empty(); }))
            continue; // a blank line
        if (values.size() > header_.size()) {
            // Has to come before the resize below, which drops these values. The same resize fills
            // a short row with empty values.
            for (std::size_t i = header_.size(); i < values.size(); ++i)
                if (!values[i].empty())
                    report_.Ignore("(values beyond the last column)");
        }
        rowLine_ = line;
        values.resize(header_.size());
        // The export's guard first, on the value as it was written.
        for (std::string& v : values)
            v = NormalBreaks(Unguarded(std::move(v)));
        return values;
    }
    return std::nullopt;
}

std::optional<Contact> CsvReader::NextContact(const ColumnMapping& mapping) {
    while (std::optional<std::vector<std::string>> row = NextRow()) {
        Contact contact = ContactFromRow(std::move(*row), header_, mapping, report_);
        if (!contact.Empty()) {
            ++report_.contacts;
            return contact;
        }
        // Also reached when a row's only values were ignored, for example a meeting date that is
        // no date.
        report_.Refuse(rowLine_, "a row without any value for a field of the directory");
    }
    return std::nullopt;
}

Contact ContactFromRow(std::vector<std::string> row, const std::vector<std::string>& header,
                       const ColumnMapping& mapping, ReadReport& report) {
    Contact c;
    for (std::size_t i = 0; i < row.size() && i < mapping.size(); ++i) {
        std::string& value = row[i];
        // Skipping empty values here also keeps the joining below from adding a separator with
        // nothing after it.
        if (value.empty())
            continue;
        if (!mapping[i] || IsLocalOnly(*mapping[i])) {
            report.Ignore(i < header.size() && !header[i].empty() ? header[i] : "column " + std::to_string(i + 1));
            continue;
        }
        std::string& field = c[*mapping[i]];
        if (*mapping[i] == F::MeetingDate) {
            const std::string date = NormalDate(value);
            if (date.empty())
                report.Ignore(header[i] + " (no date)");
            else if (field.empty())
                field = date;
            continue;
        }
        // Values join in column order: Address columns "Main St 1" and "Floor 2" become two lines
        // of one address.
        if (!field.empty())
            field += *mapping[i] == F::Address ? "\r\n" : " ";
        field += value;
    }
    return c;
}

void AppendCsvHeader(std::string& out) {
    // The mark lets spreadsheets recognise UTF-8, and CsvReader skips it when reading the file
    // back.
    out += "\xEF\xBB\xBF";
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (i)
            out += ',';
        out += kFieldNames[i];
    }
    out += "\r\n";
}

void AppendCsvRow(std::string& out, const Contact& contact) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (i)
            out += ',';
        if (static_cast<F>(i) == F::MeetingDate) {
            // Marks where this value begins, so that only its own T becomes a blank and not
            // letters in earlier values: 2024-03-15T10:20:30 is written as 2024-03-15 10:20:30.
            const std::size_t start = out.size();
            AppendValue(out, contact.fields[i]);
            std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), 'T', ' ');
        } else {
            AppendValue(out, contact.fields[i]);
        }
    }
    out += "\r\n";
}

} // namespace exchange
