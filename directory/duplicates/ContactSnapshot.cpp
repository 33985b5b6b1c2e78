#include "directory/duplicates/ContactSnapshot.h"
#include <stdexcept>

namespace duplicates {

using F = exchange::ContactField;

namespace {
constexpr std::array<F, kComparedCount> kFields = {F::FirstName, F::LastName, F::Company,    F::Mail,
                                                    F::Phone,     F::DirectPhone, F::Paget};
}

ContactSnapshot::ContactSnapshot(dataset::DataSet& table, const exchange::TableFields& fields) {
    const exchange::StoredOrder stored(table); // rows are the records shown; every record is wanted
    const int rows = table.RecordCount();
    keys_.reserve(static_cast<std::size_t>(rows));
    ends_.reserve(static_cast<std::size_t>(rows) * kComparedCount);
    std::vector<std::string_view> values;
    std::array<std::string_view, kComparedCount> compared;
    for (int row = 0; row < rows; ++row) {
        table.RowValues(row, values);
        for (std::size_t i = 0; i < kComparedCount; ++i)
            compared[i] = fields.Has(kFields[i]) ? values[static_cast<std::size_t>(fields.Index(kFields[i]))]
                                                 : std::string_view{};
        Add(compared, table.KeyOfRow(row));
    }
}

void ContactSnapshot::Add(const std::array<std::string_view, kComparedCount>& values,
                          dataset::DataSet::RecordKey key) {
    for (const std::string_view value : values) {
        if (text_.size() + value.size() >= UINT32_MAX)
            throw std::length_error("Too many contacts to compare");
        text_ += value;
        ends_.push_back(static_cast<std::uint32_t>(text_.size()));
    }
    keys_.push_back(key);
}

std::string_view ContactSnapshot::Value(std::size_t contact, Compared field) const {
    const std::size_t at = contact * kComparedCount + static_cast<std::size_t>(field);
    const std::uint32_t begin = at == 0 ? 0 : ends_[at - 1];
    return std::string_view(text_).substr(begin, ends_[at] - begin);
}

} // namespace duplicates
