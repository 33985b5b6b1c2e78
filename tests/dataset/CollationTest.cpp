#include "dataset/Collation.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Sorted by their collation keys, equal keys keeping the given order.
Names Sorted(Names names, void (*keyOf)(std::string&, std::string_view)) {
    std::vector<std::pair<std::string, std::string>> keyed;
    for (const std::string& name : names) {
        std::string key;
        keyOf(key, name);
        keyed.emplace_back(std::move(key), name);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Names sorted;
    for (auto& [key, name] : keyed)
        sorted.push_back(name);
    return sorted;
}

// Names of Latin, Greek and Cyrillic script in the order Windows gives them for English, case ignored.
const Names kOrdered = {
    "12 Main",  "9 Main",   "Aalborg",  "Ålesund", "coop",    "co-op",   "cop",     "Dvoráček", "Dvorak",
    "Dvořák",   "Emile",    "Émile",    "Emilie",  "Lukas",   "Łukasz",  "Luzern",  "Mueller",  "Mull",
    "Muller",   "Müller",   "Nandu",    "Ñandú",   "Nz",      "Oakes",   "Oneil",   "O'Neil",   "Smith",
    "Van Dam",  "Vance",    "Zimmer",   "Zürich",  "Αθηνά",   "Ζωή",     "Ωρίων",   "Анна",     "Дмитрий",
    "Ёлкин",    "Яков",
};

TEST(Collation, ThePortableRuleOrdersNamesAsWindowsDoes) {
    Names shuffled(kOrdered.rbegin(), kOrdered.rend());
    EXPECT_EQ(Sorted(shuffled, dataset::AppendPortableCollationKey), kOrdered);
}

// The rule the program uses here: the system's keys under Windows, the portable rule elsewhere.
TEST(Collation, TheKeysInUseOrderNamesAsPeopleReadThem) {
    Names shuffled(kOrdered.rbegin(), kOrdered.rend());
    EXPECT_EQ(Sorted(shuffled, dataset::AppendCollationKey), kOrdered);
}

TEST(Collation, CaseIsIgnored) {
    for (auto keyOf : {dataset::AppendPortableCollationKey, dataset::AppendCollationKey}) {
        std::string lower, upper;
        keyOf(lower, "émile o'neil");
        keyOf(upper, "ÉMILE O'NEIL");
        EXPECT_EQ(lower, upper);
    }
}

} // namespace
