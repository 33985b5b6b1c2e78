/*
 * Looks up which full first names a short form can stand for. FullNamesOf searches a constant
 * table by halving and returns a view into the found row; the compiler checks the order the search
 * needs. Names go in folded, and the lookup runs one way: "bob" gives "robert", but "robert" gives
 * nothing.
 */
#include "directory/duplicates/ShortNames.h"
#include <algorithm>
#include <array>

namespace duplicates {

namespace {

struct ShortForm {
    std::string_view shortName;
    // Three places at most; a row with fewer names leaves empty views behind them, which mark the
    // end.
    std::array<std::string_view, 3> fullNames; // unused places empty
};

// Folded as SearchFold folds, sorted by the short name. A short form taken for more than one name lists each.
constexpr ShortForm kShortForms[] = {
    {"abby", {"abigail"}},
    {"al", {"albert", "alan", "alfred"}},
    {"alex", {"alexander", "alexandra", "alexis"}},
    {"andy", {"andrew", "andreas"}},
    {"ben", {"benjamin", "benedict"}},
    {"bert", {"albert", "robert", "herbert"}},
    {"beth", {"elizabeth"}},
    {"bill", {"william"}},
    {"billy", {"william"}},
    {"bob", {"robert"}},
    {"bobby", {"robert"}},
    {"cathy", {"catherine", "cathrine"}},
    {"charlie", {"charles"}},
    {"chris", {"christopher", "christine", "christian"}},
    {"chuck", {"charles"}},
    {"dan", {"daniel"}},
    {"danny", {"daniel"}},
    {"dave", {"david"}},
    {"debbie", {"deborah"}},
    {"dick", {"richard"}},
    {"don", {"donald"}},
    {"ed", {"edward", "edwin", "edmund"}},
    {"eddie", {"edward"}},
    {"fran", {"frances", "francis", "franziska"}},
    {"frank", {"francis", "franklin"}},
    {"fred", {"frederick", "alfred"}},
    {"gabi", {"gabriele", "gabriela"}},
    {"greg", {"gregory"}},
    {"hank", {"henry"}},
    {"hans", {"johannes"}},
    {"harry", {"henry", "harold"}},
    {"jack", {"john"}},
    {"jake", {"jacob"}},
    {"jan", {"johannes", "janet"}},
    {"jeff", {"jeffrey"}},
    {"jenny", {"jennifer"}},
    {"jim", {"james"}},
    {"jimmy", {"james"}},
    {"joe", {"joseph"}},
    {"jon", {"john", "jonathan"}},
    {"kate", {"katherine", "catherine", "kathrin"}},
    {"kathy", {"katherine", "kathleen"}},
    {"ken", {"kenneth"}},
    {"larry", {"lawrence"}},
    {"leo", {"leonard", "leopold"}},
    {"liz", {"elizabeth"}},
    {"maggie", {"margaret"}},
    {"matt", {"matthew"}},
    {"max", {"maximilian", "maxwell"}},
    {"meg", {"margaret"}},
    {"mike", {"michael"}},
    {"nick", {"nicholas"}},
    {"pat", {"patrick", "patricia"}},
    {"peggy", {"margaret"}},
    {"pete", {"peter"}},
    {"rob", {"robert"}},
    {"ron", {"ronald"}},
    {"sam", {"samuel", "samantha"}},
    {"sandy", {"sandra", "alexandra"}},
    {"steve", {"steven", "stephen"}},
    {"sue", {"susan", "susanne"}},
    {"ted", {"edward", "theodore"}},
    {"tom", {"thomas"}},
    {"tony", {"anthony", "antonio"}},
    {"vicky", {"victoria"}},
    {"will", {"william"}},
};

// The strict comparison refuses equal neighbours as well, so a short name can have one row only.
// "ed" stands before "eddie", as a prefix sorts first.
constexpr bool Sorted() {
    for (std::size_t i = 1; i < std::size(kShortForms); ++i)
        if (!(kShortForms[i - 1].shortName < kShortForms[i].shortName))
            return false;
    return true;
}
static_assert(Sorted(), "kShortForms is searched by halving");

} // namespace

std::span<const std::string_view> FullNamesOf(std::string_view folded) {
    const auto* end = std::end(kShortForms);
    // Finds the first row not below the name, which need not be the name itself: "bo" lands on
    // "bob", so the next test compares for equality. A name after "will" gives end, which must be
    // checked before it is read.
    const auto* at = std::lower_bound(std::begin(kShortForms), end, folded,
                                      [](const ShortForm& f, std::string_view name) { return f.shortName < name; });
    if (at == end || at->shortName != folded)
        return {};
    // The names end at the first empty place: "jon" has two, and "al" fills all three, where the
    // search returns end and the length is 3.
    const auto used = std::find(at->fullNames.begin(), at->fullNames.end(), std::string_view{});
    return {at->fullNames.data(), static_cast<std::size_t>(used - at->fullNames.begin())};
}

} // namespace duplicates
