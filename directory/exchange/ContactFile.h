#pragma once
#include "contact/VCardWriter.h"
#include "dataset/DataSet.h"
#include "directory/exchange/ContactTable.h"
#include "directory/exchange/Csv.h"
#include "directory/exchange/VCardReader.h"
#include "platform/MappedFile.h"
#include "platform/WholeFile.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace exchange {

enum class ExchangeFormat { VCard, Csv };

// The format a file's name says (.vcf and .vcard, .csv), else the one its first bytes show (vCards begin with
// BEGIN:VCARD; anything else is taken for CSV).
ExchangeFormat FormatOf(const std::string& path, std::string_view firstBytes);
bool IsContactFileName(const std::string& path);

// The contacts of one vCard or CSV file, read one at a time from the file mapped into memory.
class ContactFileReader {
public:
    // Raises platform::Exception with a message that names the file when it cannot be read.
    explicit ContactFileReader(const std::string& path);
    ~ContactFileReader();
    ContactFileReader(const ContactFileReader&) = delete;
    ContactFileReader& operator=(const ContactFileReader&) = delete;

    ExchangeFormat Format() const { return format_; }
    // CSV: the column titles and the mapping the next contacts are read by: at first the one the titles give,
    // and for columns whose titles say nothing the one their values give (ValueTally, over the first rows).
    const std::vector<std::string>& Columns() const;
    ColumnMapping& Mapping() { return mapping_; }
    const ColumnMapping& Mapping() const { return mapping_; }
    // CSV: the columns whose field was guessed from their values.
    const std::vector<std::size_t>& GuessedFromValues() const { return guessed_; }
    // CSV: the values of the first row, to show beside the column titles (empty ones for a file without rows).
    const std::vector<std::string>& FirstRow() const { return firstRow_; }

    // The rows whose values the guess looks at.
    static constexpr std::size_t kSampleRows = 50;

    std::optional<Contact> Next();
    std::size_t Position() const;
    std::size_t Size() const;
    const ReadReport& Report() const;

private:
    std::unique_ptr<platform::MappedFile> file_; // none for an empty file
    ExchangeFormat format_;
    std::unique_ptr<VCardReader> vcard_;
    std::unique_ptr<CsvReader> csv_;
    ColumnMapping mapping_;
    std::vector<std::size_t> guessed_;
    std::vector<std::string> firstRow_;
};

// Contacts as the text of one file, appended to `out`: the CSV header first; a UID for every vCard.
class ContactTextWriter {
public:
    ContactTextWriter(ExchangeFormat format, std::string& out);
    void Append(const Contact& contact);

private:
    ExchangeFormat format_;
    std::string& out_;
    struct UidHash {
        std::size_t operator()(UidBits uid) const { return static_cast<std::size_t>(uid.a ^ uid.b); }
    };
    std::unordered_map<UidBits, std::size_t, UidHash> uids_; // how often each UID came so far
};

// Contacts written as the text of one file at `path`, which is replaced in one step by Commit; a writer that
// goes without Commit leaves the file as it was. Raises platform::Exception naming the file.
class ContactFileWriter {
public:
    ContactFileWriter(const std::string& path, ExchangeFormat format);
    void Append(const Contact& contact);
    void Commit();

private:
    platform::ReplacingFile file_;
    std::string text_;
    ContactTextWriter writer_;
};

// The rows of an export taken at a time.
constexpr int kRowsAtOnce = 2048;

// The contacts of `count` rows the table shows from `first` on (its order and filter; not a record being
// inserted), in `contacts`.
void ReadShownRows(const dataset::DataSet& table, const TableFields& fields, int first, int count,
                   std::vector<Contact>& contacts);

// Writes the contacts of the rows the table shows to `path` in `format`, replacing the file in one step.
// `progress` gets the rows done and in all; when it returns false nothing is written and the result is false.
// Raises platform::Exception naming the file.
bool ExportContacts(dataset::DataSet& table, const std::string& path, ExchangeFormat format,
                    const std::function<bool(std::size_t done, std::size_t total)>& progress = {});

} // namespace exchange
