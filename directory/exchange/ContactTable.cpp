#include "directory/exchange/ContactTable.h"
#include "dataset/Record.h"
#include "directory/exchange/Utf8.h"
#include "platform/DateTime.h"
#include "platform/Utf8.h"

namespace exchange {
namespace {

using F = ContactField;

double ValueOfDate(const std::string& normal) {
    const auto number = [&](std::size_t pos, std::size_t len) { return std::stoi(normal.substr(pos, len)); };
    if (normal.size() > 10)
        return platform::EncodeDateTime(number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2),
                                        number(17, 2));
    return platform::EncodeDateTime(number(0, 4), number(5, 2), number(8, 2));
}

} // namespace

TableFields::TableFields(dataset::DataSet& table) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const dataset::Field& field = table.FieldByName(kFieldNames[i]);
        index_[i] = field.Index();
        size_[i] = field.Size();
    }
}

void CutToFields(Contact& out, const TableFields& fields, std::map<std::string, std::size_t>& cut) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const F f = static_cast<F>(i);
        if (f == F::MeetingDate)
            continue;
        // The table ends a text at a zero byte; cutting there first keeps the count of characters right.
        std::string& value = out[f];
        if (const std::size_t zero = value.find('\0'); zero != std::string::npos)
            value.resize(zero);
        const auto size = static_cast<std::size_t>(fields.Size(f));
        if (value.size() <= size)
            continue; // no more bytes than the field has characters
        const std::string_view kept = platform::Utf8Prefix(value, size, std::string_view::npos);
        if (kept.size() < value.size()) {
            value.resize(kept.size());
            ++cut[std::string(kFieldNames[i])];
        }
    }
}

Contact ContactOfRow(const dataset::DataSet& table, const TableFields& fields, int row) {
    return RowReader(table, fields).Read(row);
}

const Contact& RowReader::Read(int row) {
    table_.RowValues(row, values_);
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const F f = static_cast<F>(i);
        const std::string_view value = values_[static_cast<std::size_t>(fields_.Index(f))];
        std::string& text = contact_[f];
        if (f != F::MeetingDate) {
            text.assign(value);
            continue;
        }
        text.clear();
        if (!value.empty()) {
            const platform::DateTimeParts p = platform::DecodeDateTime(dataset::DecodeDate(value));
            AppendNormalDate(text, p.year, p.month, p.day, p.hour, p.minute, p.second);
        }
    }
    return contact_;
}

std::vector<std::string> NewRecordValues(const dataset::DataSet& table, const TableFields& fields, Contact contact) {
    std::vector<std::string> values(static_cast<std::size_t>(table.FieldCount()));
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const F f = static_cast<F>(i);
        std::string& value = values[static_cast<std::size_t>(fields.Index(f))];
        if (f != F::MeetingDate)
            value = std::move(contact[f]);
        else if (!contact[f].empty())
            value = dataset::EncodeDate(ValueOfDate(contact[f]));
    }
    return values;
}

void WriteContact(dataset::DataSet& table, const TableFields& fields, const Contact& contact) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const F f = static_cast<F>(i);
        if (contact[f].empty())
            continue;
        dataset::Field& field = table.Fields(fields.Index(f));
        if (f == F::MeetingDate)
            field.SetDateTime(ValueOfDate(contact[f]));
        else
            field.SetText(contact[f]);
    }
}

} // namespace exchange
