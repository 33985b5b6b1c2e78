/*
 * Reads contacts from a vCard or CSV file and writes them back out in either format. A reader maps
 * the file, settles the format from the name or the first bytes, and sets up one of two parsers,
 * to which its other calls are passed on. Export goes the other way: table rows become contacts in
 * batches, a text writer appends them to a buffer, and the file writer empties that buffer into a
 * replacement file. Commit has to come last, since it writes what the buffer still holds before
 * the file is replaced.
 */
#include "directory/exchange/ContactFile.h"
#include "directory/exchange/ContactTable.h"
#include "directory/exchange/TextValues.h"
#include "contact/VCardWriter.h"
#include "platform/WholeFile.h"

namespace exchange {
namespace {

std::string Extension(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of("/\\");
    // A dot before the last slash belongs to a directory: "exports.old/list" has no extension,
    // while "exports.old/list.CSV" gives "csv".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return Lower(std::string_view(path).substr(dot + 1));
}

std::string_view BytesOf(const platform::MappedFile* file) {
    if (!file)
        return {};
    return {reinterpret_cast<const char*>(file->Bytes().data()), file->Bytes().size()};
}

constexpr std::size_t kWriteChunk = 1 << 20;

} // namespace

bool IsContactFileName(const std::string& path) {
    const std::string ext = Extension(path);
    return ext == "vcf" || ext == "vcard" || ext == "csv";
}

// A known extension wins over the content, so a .csv file that begins like a vCard is still read
// as CSV.
ExchangeFormat FormatOf(const std::string& path, std::string_view firstBytes) {
    const std::string ext = Extension(path);
    if (ext == "vcf" || ext == "vcard")
        return ExchangeFormat::VCard;
    if (ext == "csv")
        return ExchangeFormat::Csv;
    return LooksLikeVCard(firstBytes) ? ExchangeFormat::VCard : ExchangeFormat::Csv;
}

ContactFileReader::ContactFileReader(const std::string& path) {
    if (!platform::FileExists(path))
        throw platform::Exception("The file '" + path + "' does not exist.");
    try {
        file_ = std::make_unique<platform::MappedFile>(path);
    } catch (const platform::MappedFileError& e) {
        // An empty file cannot be mapped; it is read as the empty text it is.
        if (platform::ReadWholeFile(path).size != 0)
            throw platform::Exception("The file '" + path + "' cannot be read: " + e.Message());
    }
    const std::string_view bytes = BytesOf(file_.get());
    format_ = FormatOf(path, bytes);
    if (format_ == ExchangeFormat::VCard) {
        vcard_ = std::make_unique<VCardReader>(bytes);
    } else {
        csv_ = std::make_unique<CsvReader>(bytes);
        const std::vector<std::string>& header = csv_->Header();
        mapping_ = GuessMapping(header);
        // A reader of its own for the first rows, so that the contacts are read from the start.
        CsvReader sample(bytes);
        ValueTally tally(header.size());
        for (std::size_t n = 0; n < kSampleRows; ++n) {
            std::optional<std::vector<std::string>> row = sample.NextRow();
            if (!row)
                break;
            tally.Add(*row);
            // Moved only after the tally has counted the row, which would otherwise see emptied
            // values.
            if (n == 0)
                firstRow_ = std::move(*row);
        }
        // Makes FirstRow match the titles one to one: with 5 titles, a first row of 3 values gains
        // 2 empty ones, and one of 7 loses its last 2.
        firstRow_.resize(header.size());
        guessed_ = tally.Guess(header, mapping_);
    }
}

ContactFileReader::~ContactFileReader() = default;

const std::vector<std::string>& ContactFileReader::Columns() const {
    static const std::vector<std::string> none;
    return csv_ ? csv_->Header() : none;
}

std::optional<Contact> ContactFileReader::Next() {
    // The mapping is passed anew on each call, so a change made through Mapping() takes effect
    // from the next contact on.
    return vcard_ ? vcard_->Next() : csv_->NextContact(mapping_);
}

std::size_t ContactFileReader::Position() const {
    return vcard_ ? vcard_->Position() : csv_->Position();
}

std::size_t ContactFileReader::Size() const {
    return vcard_ ? vcard_->Size() : csv_->Size();
}

const ReadReport& ContactFileReader::Report() const {
    return vcard_ ? vcard_->Report() : csv_->Report();
}

ContactTextWriter::ContactTextWriter(ExchangeFormat format, std::string& out) : format_(format), out_(out) {
    if (format_ == ExchangeFormat::Csv)
        AppendCsvHeader(out_);
}

void ContactTextWriter::Append(const Contact& contact) {
    if (format_ == ExchangeFormat::Csv) {
        AppendCsvRow(out_, contact);
        return;
    }
    // Equal contacts in one file still get separate UIDs: the first uses the bits for 0, the
    // second finds a count of 1 and uses the bits for 1. The count is kept under the bits for 0.
    const UidBits first = ContactUidBits(contact, 0);
    const std::size_t seen = uids_[first]++;
    AppendVCard(out_, contact, UidText(seen ? ContactUidBits(contact, seen) : first));
}

ContactFileWriter::ContactFileWriter(const std::string& path, ExchangeFormat format)
    : file_(path), writer_(format, text_) {
    // The quarter above the chunk size leaves room for the contact that crosses the limit, so the
    // buffer seldom has to grow. clear() keeps the capacity in practice, so it serves for chunk
    // after chunk.
    text_.reserve(kWriteChunk + kWriteChunk / 4);
}

void ContactFileWriter::Append(const Contact& contact) {
    writer_.Append(contact);
    if (text_.size() >= kWriteChunk) {
        file_.Write(text_.data(), text_.size());
        text_.clear();
    }
}

void ContactFileWriter::Commit() {
    file_.Write(text_.data(), text_.size());
    text_.clear();
    file_.Commit();
}

// Replaces what `contacts` held. It can yield fewer than `count`, at the end of the table or where
// the record being inserted is passed over.
void ReadShownRows(const dataset::DataSet& table, const TableFields& fields, int first, int count,
                   std::vector<Contact>& contacts) {
    contacts.clear();
    RowReader rows(table, fields);
    for (int row = first; row < table.RowCount() && row < first + count; ++row)
        if (row != table.InsertRow())
            contacts.push_back(rows.Read(row));
}

bool ExportContacts(dataset::DataSet& table, const std::string& path, ExchangeFormat format,
                    const std::function<bool(std::size_t, std::size_t)>& progress) {
    const TableFields fields(table);
    const auto total = static_cast<std::size_t>(table.RecordCount());
    ContactFileWriter out(path, format);
    std::vector<Contact> contacts;
    std::size_t done = 0;
    for (int first = 0; first < table.RowCount(); first += kRowsAtOnce) {
        ReadShownRows(table, fields, first, kRowsAtOnce, contacts);
        for (const Contact& contact : contacts)
            out.Append(contact);
        done += contacts.size();
        // Returning here destroys `out` without a Commit, so an existing file at `path` stays as
        // it was.
        if (progress && !progress(done, total))
            return false;
    }
    out.Commit();
    return true;
}

} // namespace exchange
