#include "directory/exchange/ContactTable.h"
#include "directory/exchange/Utf8.h"
#include "platform/Utf8.h"
#include "platform/DateTime.h"
#include <cstdio>

namespace exchange {
namespace {

using F = ContactField;

std::string DateOfValue(double value) {
    const platform::DateTimeParts p = platform::DecodeDateTime(value);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return NormalDate(text);
}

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
    Contact c;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const F f = static_cast<F>(i);
        std::string text = table.RowText(row, fields.Index(f));
        if (f == F::MeetingDate && !text.empty()) {
            const std::optional<double> value = platform::TryTextToDateTime(text);
            text = value ? DateOfValue(*value) : std::string();
        }
        c[f] = std::move(text);
    }
    return c;
}

namespace {

void Write(dataset::DataSet& table, const TableFields& fields, const Contact& contact, bool clearEmpty) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const F f = static_cast<F>(i);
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

} // namespace exchange
