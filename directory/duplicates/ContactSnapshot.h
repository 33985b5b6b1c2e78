#pragma once
#include "dataset/DataSet.h"
#include "directory/exchange/ContactTable.h"
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace duplicates {

// The fields the duplicate rules compare.
enum class Compared { FirstName, LastName, Company, Mail, Phone, DirectPhone, Paget };
inline constexpr std::size_t kComparedCount = 7;

// A copy of what the rules need of every contact, in the stored order, each with its record's key: what a
// worker thread reads while the table stays the window thread's. The texts of all contacts lie in one string,
// so a million contacts cost few allocations.
class ContactSnapshot {
public:
    ContactSnapshot() = default;
    // Every record of `table`, whatever its filter, quick search and order (which are put back after).
    ContactSnapshot(dataset::DataSet& table, const exchange::TableFields& fields);

    // For contacts made without a table (tests, benchmarks); keys count up from 0.
    void Add(const std::array<std::string_view, kComparedCount>& values,
             dataset::DataSet::RecordKey key);

    std::size_t size() const { return keys_.size(); }
    std::string_view Value(std::size_t contact, Compared field) const;
    dataset::DataSet::RecordKey KeyOf(std::size_t contact) const { return keys_[contact]; }

private:
    std::string text_;
    std::vector<std::uint32_t> ends_; // kComparedCount per contact: where each value ends in text_
    std::vector<dataset::DataSet::RecordKey> keys_;
};

} // namespace duplicates
