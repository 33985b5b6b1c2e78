/*
 * Carries contacts between the Contact type and the records of a dataset table, in both
 * directions. TableFields finds the column and size of each contact field once; reading, packing
 * and writing then go through it and pass over fields left out. Texts have to go through
 * CutToFields before they are packed or written. The meeting date is the special case throughout:
 * a Contact holds it as text and the table as a date value, so it is converted on each crossing.
 * StoredOrder's destructor gives a table its former view back after such work.
 */
#include "directory/exchange/ContactTable.h"
#include "dataset/Record.h"
#include "directory/exchange/Charsets.h"
#include "platform/DateTime.h"
#include "platform/Utf8.h"

namespace exchange {
namespace {

using F = ContactField;

// The value of a date in the form Contact keeps ("YYYY-MM-DD[THH:MM:SS]").
double ValueOfDate(std::string_view normal) {
    // Reads two digits at a fixed position without checking them, so the text must already be in
    // the normal form. For "2024-03-15T10:20:30", number(0) is 20 and number(2) is 24, which makes
    // the year 20 * 100 + 24 = 2024.
    const auto number = [&](std::size_t pos) {
        return (normal[pos] - '0') * 10 + (normal[pos + 1] - '0');
    };
    const int year = number(0) * 100 + number(2);
    // Ten characters are a date alone; a longer text must run to its seconds, at positions 17 and
    // 18.
    if (normal.size() > 10)
        return platform::EncodeDateTime(year, number(5), number(8), number(11), number(14), number(17));
    return platform::EncodeDateTime(year, number(5), number(8));
}

} // namespace

TableFields::TableFields(dataset::DataSet& table, LocalFields local) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        // Looked up before leftOut is considered, so a table must have the local-only columns even
        // when they are left out.
        const dataset::Field& field = table.FieldByName(kFieldNames[i]);
        const bool leftOut = local == LocalFields::LeftOut && IsLocalOnly(static_cast<F>(i));
        index_[i] = leftOut ? -1 : field.Index();
        size_[i] = field.Size();
    }
}

void CutToFields(Contact& out, const TableFields& fields, std::map<std::string, std::size_t>& cut) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const F f = static_cast<F>(i);
        if (f == F::MeetingDate || !fields.Has(f))
            continue;
        // The table ends a text at a zero byte; cutting there first keeps the count of characters right.
        std::string& value = out[f];
        if (const std::size_t zero = value.find('\0'); zero != std::string::npos)
            value.resize(zero);
        const auto size = static_cast<std::size_t>(fields.Size(f));
        if (value.size() <= size)
            continue; // no more bytes than the field has characters
        const std::string_view kept = platform::Utf8Prefix(value, size, std::string_view::npos);
        // More bytes than the size need not mean too long: "Zoë" has four bytes but three
        // characters, so a field of three keeps it whole and nothing is counted.
        if (kept.size() < value.size()) {
            value.resize(kept.size());
            ++cut[std::string(kFieldNames[i])];
        }
    }
}

namespace {

// The contact of a record's stored values (DataSet::RowValues).
void ReadValues(const std::vector<std::string_view>& values, const TableFields& fields, Contact& contact) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const F f = static_cast<F>(i);
        std::string& text = contact[f];
        if (!fields.Has(f)) {
            text.clear();
            continue;
        }
        const std::string_view value = values[static_cast<std::size_t>(fields.Index(f))];
        if (f != F::MeetingDate) {
            text.assign(value);
            continue;
        }
        // RowReader passes the same contact for each row, and the date is appended: without this,
        // the date of an earlier row would remain.
        text.clear();
        if (!value.empty()) {
            const platform::DateTimeParts p = platform::DecodeDateTime(dataset::DecodeDate(value));
            AppendNormalDate(text, p.year, p.month, p.day, p.hour, p.minute, p.second);
        }
    }
}

} // namespace

Contact ContactOfRow(const dataset::DataSet& table, const TableFields& fields, int row) {
    // The reader is a temporary and Read returns a reference into it; returning by value copies
    // the contact before the reader goes.
    return RowReader(table, fields).Read(row);
}

const Contact& RowReader::Read(int row) {
    table_.RowValues(row, values_);
    ReadValues(values_, fields_, contact_);
    return contact_;
}

ContactPacker::ContactPacker(const dataset::DataSet& table, const TableFields& fields)
    : fields_(fields), values_(static_cast<std::size_t>(table.FieldCount())) {}

std::unique_ptr<char[]> ContactPacker::Pack(const Contact& contact) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const F f = static_cast<F>(i);
        if (!fields_.Has(f))
            continue; // its value stays empty: a new record has none
        std::string_view& value = values_[static_cast<std::size_t>(fields_.Index(f))];
        // The value is only a view, into the contact or into date_, so neither may change before
        // PackRecord below has read it. One date_ is enough because MeetingDate is the only field
        // converted.
        if (f != F::MeetingDate)
            value = contact[f];
        else
            value = contact[f].empty() ? std::string_view() : (date_ = dataset::EncodeDate(ValueOfDate(contact[f])));
    }
    return dataset::PackRecord(values_);
}

Contact ContactPacker::Unpack(const char* record) {
    for (std::size_t i = 0; i < values_.size(); ++i)
        values_[i] = dataset::PackedValue(record, static_cast<int>(i));
    Contact contact;
    // Copies the texts out of the record, so the contact returned does not depend on it.
    ReadValues(values_, fields_, contact);
    return contact;
}

namespace {

// The one difference between WriteContact and ReplaceContact is clearEmpty: whether an empty value
// leaves the field alone or clears it.
void Write(dataset::DataSet& table, const TableFields& fields, const Contact& contact, bool clearEmpty) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const F f = static_cast<F>(i);
        if (!fields.Has(f))
            continue;
        dataset::Field& field = table.Fields(fields.Index(f));
        if (contact[f].empty()) {
            if (clearEmpty)
                field.Clear();
            continue;
        }
        if (f == F::MeetingDate)
            field.SetDateTime(ValueOfDate(contact[f]));
        else
            field.SetText(contact[f]);
    }
}

} // namespace

void WriteContact(dataset::DataSet& table, const TableFields& fields, const Contact& contact) {
    Write(table, fields, contact, false);
}

void ReplaceContact(dataset::DataSet& table, const TableFields& fields, const Contact& contact) {
    Write(table, fields, contact, true);
}

StoredOrder::~StoredOrder() {
    // An exception leaving a destructor would end the program. The first step that fails also
    // skips those after it.
    try {
        table_.Cancel();
        table_.SetIndexName(index_);
        if (filtered_)
            table_.SetFiltered(true);
        if (!quickSearch_.empty())
            table_.SetQuickSearch(quickSearch_);
        // Comes last because row numbers depend on the order, filter and quick search just
        // restored. The key finds the record wherever it now stands; row_, its number in the same
        // view before, serves only when the key is no longer found.
        if (row_ >= 0) {
            const int row = table_.RowOfKey(key_);
            table_.MoveTo(row >= 0 ? row : row_);
        }
    } catch (...) {
        // Only a table closed or an index dropped in the scope, or no memory, gets here; the records are whole.
    }
}

} // namespace exchange
