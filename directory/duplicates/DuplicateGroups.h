#pragma once
#include "directory/duplicates/ContactSnapshot.h"
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace duplicates {

// Why contacts are taken for one person, strongest first.
enum class Reason : std::uint8_t {
    SameMail,       // the same mail address, case ignored
    SamePhone,      // the same phone number (PhoneKey), their names not telling them apart
    SameName,       // the same first name, last name and company, case, accents and compatibility forms ignored
    ShortFirstName, // the same, but one first name is a short form of the other ("Jon", "Jonathan")
};
inline constexpr std::size_t kReasonCount = 4;
std::string_view ReasonText(Reason reason);

// Contacts likely to be one person (their places in the snapshot, ascending) and every reason that joined them.
struct DuplicateGroup {
    std::vector<std::uint32_t> contacts;
    std::uint8_t reasons = 0; // bit (1 << Reason)

    bool Has(Reason r) const { return (reasons >> static_cast<unsigned>(r)) & 1u; }
    Reason Strongest() const;
};

// What a search reports while it runs and how it is stopped: shared by the thread that searches and the one
// that shows the progress, so plain atomics.
struct SearchProgress {
    std::atomic<std::size_t> done{0};  // steps done of `total`
    std::atomic<std::size_t> total{0};
    std::atomic<bool> stop{false};     // asked at safe points
};

// Told the groups found so far, on the searching thread: the groups of the mail rule, then of the mail and
// phone rules; a group told may grow or join another later.
using FoundSoFar = std::function<void(std::vector<DuplicateGroup>)>;

// Groups of two or more contacts, strongest reason first, then the groups with more reasons, then in the
// stored order of their first contact. A contact is in one group at most: contacts joined by any rule,
// directly or through others, are one group. Empty fields never join contacts: a mail, phone or name rule
// needs its values present (both first and last name for the name rules), and a company alone is never
// enough. Nothing when `progress.stop` was set before the end.
std::optional<std::vector<DuplicateGroup>> FindDuplicates(const ContactSnapshot& contacts, SearchProgress& progress,
                                                          const FoundSoFar& found = {});

} // namespace duplicates
