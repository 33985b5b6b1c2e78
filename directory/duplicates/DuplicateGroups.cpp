#include "directory/duplicates/DuplicateGroups.h"
#include "dataset/SearchFold.h"
#include "directory/duplicates/PhoneKey.h"
#include "directory/duplicates/ShortNames.h"
#include "directory/exchange/DuplicateFinder.h"
#include "directory/exchange/TextValues.h"
#include <algorithm>
#include <bit>
#include <functional>
#include <numeric>
#include <tuple>

namespace duplicates {

std::string_view ReasonText(Reason reason) {
    switch (reason) {
    case Reason::SameMail: return "Same mail address";
    case Reason::SamePhone: return "Same phone number";
    case Reason::SameName: return "Same name and company";
    case Reason::ShortFirstName: return "Short form of the first name";
    }
    return {};
}

Reason DuplicateGroup::Strongest() const {
    return static_cast<Reason>(std::countr_zero(static_cast<unsigned>(reasons)));
}

namespace {

using exchange::Trim;

// Where a key lies in its rule's text, and whose it is. `derived` marks a name key made from a short form.
struct KeyEntry {
    std::size_t hash;
    std::uint32_t contact;
    std::uint32_t start;
    std::uint32_t length;
    bool derived;
};

// The keys of one rule, all contacts' bytes in one text.
class RuleKeys {
public:
    void Add(std::string_view key, std::uint32_t contact, bool derived = false) {
        entries_.push_back({std::hash<std::string_view>{}(key), contact, static_cast<std::uint32_t>(bytes_.size()),
                            static_cast<std::uint32_t>(key.size()), derived});
        bytes_ += key;
    }
    std::string_view Key(const KeyEntry& e) const { return std::string_view(bytes_).substr(e.start, e.length); }

    // Calls `visit` with every run of two or more entries of one key.
    template <typename Visit> void ForEachRun(Visit visit) {
        std::sort(entries_.begin(), entries_.end(), [this](const KeyEntry& a, const KeyEntry& b) {
            if (a.hash != b.hash)
                return a.hash < b.hash;
            if (const int order = Key(a).compare(Key(b)))
                return order < 0;
            return a.contact < b.contact;
        });
        for (std::size_t begin = 0; begin < entries_.size();) {
            std::size_t end = begin + 1;
            while (end < entries_.size() && entries_[end].hash == entries_[begin].hash &&
                   Key(entries_[end]) == Key(entries_[begin]))
                ++end;
            if (end - begin > 1)
                visit(std::span<const KeyEntry>(entries_.data() + begin, end - begin));
            begin = end;
        }
    }

private:
    std::vector<KeyEntry> entries_;
    std::string bytes_;
};

class Joined {
public:
    explicit Joined(std::size_t contacts) : parent_(contacts), reasons_(contacts, 0) {
        std::iota(parent_.begin(), parent_.end(), 0u);
    }
    std::uint32_t Root(std::uint32_t c) {
        while (parent_[c] != c) {
            parent_[c] = parent_[parent_[c]];
            c = parent_[c];
        }
        return c;
    }
    void Join(std::uint32_t a, std::uint32_t b, Reason why) {
        const auto bit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(why));
        reasons_[a] |= bit;
        reasons_[b] |= bit;
        a = Root(a);
        b = Root(b);
        if (a != b)
            parent_[std::max(a, b)] = std::min(a, b);
    }
    std::uint8_t Reasons(std::uint32_t c) const { return reasons_[c]; }

private:
    std::vector<std::uint32_t> parent_;
    std::vector<std::uint8_t> reasons_;
};

// "J." or "J" for a first name beginning with "j" (folded, so one letter of any script).
bool IsInitialOf(std::string_view initial, std::string_view name) {
    if (initial.ends_with('.'))
        initial.remove_suffix(1);
    const auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    if (initial.empty() || std::any_of(initial.begin() + 1, initial.end(), [&](char c) { return !continuation(c); }))
        return false;
    return name.size() > initial.size() && name.starts_with(initial);
}

bool ShortFormOf(std::string_view shortName, std::string_view name) {
    const auto full = FullNamesOf(shortName);
    return std::find(full.begin(), full.end(), name) != full.end();
}

// Two first names of one person, folded: the same, an initial of the other, or a short form of it or of the
// same full name.
bool FirstNamesAgree(std::string_view a, std::string_view b) {
    if (a == b || IsInitialOf(a, b) || IsInitialOf(b, a) || ShortFormOf(a, b) || ShortFormOf(b, a))
        return true;
    for (const std::string_view full : FullNamesOf(a))
        if (ShortFormOf(b, full))
            return true;
    return false;
}

// The folded first and last names of the contacts that share a phone number, each folded once.
class FoldedNames {
public:
    explicit FoldedNames(const ContactSnapshot& contacts) : contacts_(contacts), names_(contacts.size()) {}
    const std::pair<std::string, std::string>& Of(std::uint32_t c) {
        std::optional<std::pair<std::string, std::string>>& names = names_[c];
        if (!names)
            names.emplace(dataset::SearchFold(Trim(contacts_.Value(c, Compared::FirstName))),
                          dataset::SearchFold(Trim(contacts_.Value(c, Compared::LastName))));
        return *names;
    }

private:
    const ContactSnapshot& contacts_;
    std::vector<std::optional<std::pair<std::string, std::string>>> names_;
};

// Whether the names say these are different people (a household's or an office's shared number).
bool NamesDiffer(const std::pair<std::string, std::string>& a, const std::pair<std::string, std::string>& b) {
    const auto& [firstA, lastA] = a;
    const auto& [firstB, lastB] = b;
    if (!lastA.empty() && !lastB.empty() && lastA != lastB)
        return true;
    return !firstA.empty() && !firstB.empty() && !FirstNamesAgree(firstA, firstB);
}

std::string FoldedFirst(const ContactSnapshot& contacts, std::uint32_t c) {
    return dataset::SearchFold(Trim(contacts.Value(c, Compared::FirstName)));
}

constexpr std::size_t kStepsBetweenChecks = 4096;
// The contacts of one last name (or of none) on a shared number compared with each other at most: a number
// a whole family of one name shares would otherwise cost the square of its contacts.
constexpr std::size_t kPhoneRepresentatives = 32;

// The groups the joins so far make, strongest first; nothing once `stop` is set.
std::optional<std::vector<DuplicateGroup>> GroupsOf(Joined& joined, std::uint32_t n, const std::atomic<bool>& stop) {
    std::vector<DuplicateGroup> groups;
    std::vector<std::uint32_t> groupOfRoot(n, UINT32_MAX);
    for (std::uint32_t c = 0; c < n; ++c) {
        if (c % kStepsBetweenChecks == 0 && stop)
            return std::nullopt;
        if (joined.Reasons(c) == 0)
            continue;
        std::uint32_t& group = groupOfRoot[joined.Root(c)];
        if (group == UINT32_MAX) {
            group = static_cast<std::uint32_t>(groups.size());
            groups.emplace_back();
        }
        groups[group].contacts.push_back(c);
        groups[group].reasons |= joined.Reasons(c);
    }
    std::stable_sort(groups.begin(), groups.end(), [](const DuplicateGroup& a, const DuplicateGroup& b) {
        if (a.Strongest() != b.Strongest())
            return a.Strongest() < b.Strongest();
        return std::popcount(a.reasons) > std::popcount(b.reasons);
    });
    return groups;
}

} // namespace

std::optional<std::vector<DuplicateGroup>> FindDuplicates(const ContactSnapshot& contacts, SearchProgress& progress,
                                                          const FoundSoFar& found) {
    const auto n = static_cast<std::uint32_t>(contacts.size());
    progress.total = 2 * static_cast<std::size_t>(n); // the keys, then the rules' joins
    progress.done = 0;
    RuleKeys mails, phones, names;
    exchange::DuplicateKeys keys;
    std::string first, name;
    for (std::uint32_t c = 0; c < n; ++c) {
        if (c % kStepsBetweenChecks == 0) {
            if (progress.stop)
                return std::nullopt;
            progress.done = c;
        }
        const std::string_view firstName = Trim(contacts.Value(c, Compared::FirstName));
        const std::string_view lastName = Trim(contacts.Value(c, Compared::LastName));
        exchange::KeysOf(firstName, lastName, contacts.Value(c, Compared::Company),
                         contacts.Value(c, Compared::Mail), keys);
        if (!keys.mail.empty())
            mails.Add(keys.mail, c);
        for (const Compared f : {Compared::Phone, Compared::DirectPhone, Compared::Paget})
            if (const std::string phone = PhoneKey(contacts.Value(c, f)); !phone.empty())
                phones.Add(phone, c);
        if (firstName.empty() || lastName.empty())
            continue;
        names.Add(keys.name, c);
        // The same name key with each full name the first name may stand for.
        first = dataset::SearchFold(firstName);
        const std::string_view rest = std::string_view(keys.name).substr(first.size());
        for (const std::string_view full : FullNamesOf(first)) {
            name.assign(full);
            name += rest;
            names.Add(name, c, true);
        }
    }

    Joined joined(n);
    // After each rule: the groups so far to whoever shows them; false once stopped.
    const auto tell = [&](std::size_t rulesDone) {
        progress.done = n + rulesDone * (n / 4);
        if (progress.stop)
            return false;
        if (!found)
            return true;
        auto groups = GroupsOf(joined, n, progress.stop);
        if (groups)
            found(std::move(*groups));
        return groups.has_value();
    };
    mails.ForEachRun([&](std::span<const KeyEntry> run) {
        for (const KeyEntry& e : run.subspan(1))
            joined.Join(run[0].contact, e.contact, Reason::SameMail);
    });
    if (!tell(1))
        return std::nullopt;
    std::optional<FoldedNames> folded;
    phones.ForEachRun([&](std::span<const KeyEntry> run) {
        if (!folded)
            folded.emplace(contacts);
        // Only contacts of one last name, or of none, can be one person: the run is looked at by last name, so
        // that a number a whole office shares costs little more than its contacts.
        std::vector<std::uint32_t> members;
        for (const KeyEntry& e : run)
            if (members.empty() || members.back() != e.contact)
                members.push_back(e.contact);
        std::sort(members.begin(), members.end(), [&](std::uint32_t a, std::uint32_t b) {
            return std::tie(folded->Of(a).second, a) < std::tie(folded->Of(b).second, b);
        });
        const auto named = std::find_if(members.begin(), members.end(),
                                        [&](std::uint32_t c) { return !folded->Of(c).second.empty(); });
        const std::span<const std::uint32_t> unnamed(members.data(),
                                                     std::min<std::size_t>(named - members.begin(), kPhoneRepresentatives));
        const auto joinAlike = [&](std::span<const std::uint32_t> people) {
            std::vector<std::uint32_t> representatives;
            for (const std::uint32_t c : people) {
                bool agreed = false;
                for (const std::uint32_t r : representatives)
                    if (!NamesDiffer(folded->Of(r), folded->Of(c))) {
                        joined.Join(r, c, Reason::SamePhone);
                        agreed = true;
                    }
                if (!agreed && representatives.size() < kPhoneRepresentatives)
                    representatives.push_back(c);
            }
        };
        if (named == members.end())
            joinAlike(unnamed);
        for (auto begin = named; begin != members.end();) {
            auto end = std::find_if(begin, members.end(),
                                    [&](std::uint32_t c) { return folded->Of(c).second != folded->Of(*begin).second; });
            std::vector<std::uint32_t> people(unnamed.begin(), unnamed.end());
            people.insert(people.end(), begin, end);
            if (people.size() > 1)
                joinAlike(people);
            begin = end;
        }
    });
    if (!tell(2))
        return std::nullopt;
    names.ForEachRun([&](std::span<const KeyEntry> run) {
        // Own keys alike are one name. A short form's key joins the contacts of that full name, and the other
        // short forms of it ("Bob", "Rob"), not the same short form again (that one is the same name).
        const auto own = std::find_if(run.begin(), run.end(), [](const KeyEntry& e) { return !e.derived; });
        const auto shortForm = std::find_if(run.begin(), run.end(), [](const KeyEntry& e) { return e.derived; });
        for (const KeyEntry& e : run) {
            if (!e.derived && own != run.end() && e.contact != own->contact)
                joined.Join(own->contact, e.contact, Reason::SameName);
            if (shortForm == run.end() || e.contact == shortForm->contact)
                continue;
            if (!e.derived || FoldedFirst(contacts, e.contact) != FoldedFirst(contacts, shortForm->contact))
                joined.Join(shortForm->contact, e.contact, Reason::ShortFirstName);
        }
    });

    progress.done = n + 3 * (n / 4);
    auto groups = GroupsOf(joined, n, progress.stop);
    if (groups)
        progress.done = progress.total.load();
    return groups;
}

} // namespace duplicates
