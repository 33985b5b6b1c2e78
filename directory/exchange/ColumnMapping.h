#pragma once
#include "contact/Contact.h"
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace exchange {

// Which field each column goes to: a field, or nothing for a column left out.
using ColumnMapping = std::vector<std::optional<ContactField>>;

// The mapping a file's titles give (ColumnTitles.h). Of the columns of one field, those of the best rank the
// file has go there and the others are left out. A "Title" is the name prefix, and left out, when the file also
// has a job title or when a first or last name follows it; else it is the job title.
ColumnMapping GuessMapping(const std::vector<std::string>& header);

// What the first rows of a file hold, column by column, for the columns whose titles say nothing.
class ValueTally {
public:
    explicit ValueTally(std::size_t columns) : counts_(columns) {}
    void Add(const std::vector<std::string>& row);

    // Sends each column whose title is not known and that goes nowhere to Mail, to Phone (then DirectPhone) or
    // to HomePage, when nine in ten of its values are mail addresses, phone numbers or web addresses and no
    // other column goes to that field yet. The columns so guessed, in order.
    std::vector<std::size_t> Guess(const std::vector<std::string>& header, ColumnMapping& mapping) const;

private:
    struct Counts {
        std::size_t values = 0, mail = 0, phone = 0, web = 0;
    };
    std::vector<Counts> counts_;
};

} // namespace exchange
