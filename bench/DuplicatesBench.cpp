// Finding duplicates among generated contacts with a known share of planted ones of each kind:
//   bench_duplicates [COUNT...]   (default 100000 1000000)
// Per count: the time to copy what the rules compare out of the table (the window's thread does it) and the
// time to find the groups (a worker thread does it), the share of planted pairs found in one group (recall,
// per kind) and the groups that hold no planted pair (false groups): namesakes at other companies (2%) and the
// switchboard numbers that hundreds of contacts share must not group anyone. Then Merge all of every group, with
// its defaults, in the table of 36 indexes. Goals: under 1 s at 100,000 contacts and
// under 10 s at 1,000,000. No peer does this work on this machine, so there is no figure beside ours.
#include "directory/duplicates/DuplicateGroups.h"
#include "directory/duplicates/GroupMerge.h"
#include "directory/store/VNTRData.h"
#include <chrono>
#include <cstdio>
#include <exception>
#include <random>
#include <string>
#include <unordered_map>

namespace {

using exchange::Contact;
using F = exchange::ContactField;
using duplicates::Reason;

constexpr const char* kFirstNames[] = {"Robert", "William", "Jonathan", "Elizabeth", "Margaret", "Michael",
                                       "Thomas", "Katherine", "Daniel", "Stephen", "Anna", "Lena", "Sophie",
                                       "Lukas", "Émile", "Zoë", "Inés", "Jürgen", "Søren", "Chloé"};
constexpr const char* kShortOf[] = {"Bob", "Bill", "Jon", "Liz", "Maggie", "Mike", "Tom", "Kate", "Dan", "Steve"};
constexpr const char* kSyllables[] = {"ka", "lo", "mi", "ne", "ru", "sa", "to", "vi", "ber", "dan",
                                      "fel", "gar", "hol", "jen", "kor", "lin", "mar", "nor", "pet", "wal"};

// A last name of its own for every number, so that contacts not planted never share a name by chance.
std::string LastNameOf(std::size_t n) {
    std::string name;
    do {
        name += kSyllables[n % 20];
        n /= 20;
    } while (n > 0);
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

std::string FirstLetterOf(const std::string& name) {
    std::size_t end = 1;
    while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        ++end;
    return name.substr(0, end);
}

struct Planted {
    std::size_t original;
    std::size_t copy;
    Reason kind;
};

// `count` contacts, of which about 2% of each kind are copies of another contact as a user's book gathers
// them: the same mail in other case with another spelling of the name, the same mobile written nationally,
// the same name in other case and accents, a short form of the first name.
std::vector<Contact> Generate(std::size_t count, std::vector<Planted>& planted) {
    std::mt19937 random(20270103);
    std::vector<Contact> contacts;
    contacts.reserve(count);
    std::vector<std::size_t> originals; // the contacts not planted
    while (contacts.size() < count) {
        const std::size_t n = contacts.size();
        const auto roll = static_cast<unsigned>(random() % 100);
        if (n > 100 && roll < 8) {
            const std::size_t original = originals[random() % originals.size()];
            Contact copy;
            const Contact& o = contacts[original];
            Reason kind = static_cast<Reason>(roll / 2);
            switch (kind) {
            case Reason::SameMail: {
                copy = o;
                copy[F::Mail].clear();
                for (const char c : o[F::Mail])
                    copy[F::Mail] += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
                copy[F::FirstName] = o[F::FirstName] + "e";
                copy[F::Paget].clear();
                break;
            }
            case Reason::SamePhone:
                copy[F::FirstName] = FirstLetterOf(o[F::FirstName]) + ".";
                copy[F::LastName] = o[F::LastName];
                copy[F::Phone] = "0" + o[F::Paget].substr(4);
                break;
            case Reason::SameName:
                copy[F::FirstName] = o[F::FirstName];
                copy[F::LastName] = o[F::LastName];
                for (char& c : copy[F::LastName])
                    c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
                copy[F::Company] = o[F::Company];
                copy[F::City] = "Elsewhere";
                break;
            case Reason::ShortFirstName: {
                std::size_t i = 0;
                while (i < std::size(kShortOf) && o[F::FirstName] != kFirstNames[i])
                    ++i;
                if (i == std::size(kShortOf))
                    continue; // a name without a short form in the table
                copy[F::FirstName] = kShortOf[i];
                copy[F::LastName] = o[F::LastName];
                copy[F::Company] = o[F::Company];
                break;
            }
            }
            planted.push_back({original, n, kind});
            contacts.push_back(std::move(copy));
            continue;
        }
        if (n > 100 && roll < 10) { // a namesake: another person of the same name at another company
            Contact namesake = contacts[originals[random() % originals.size()]];
            namesake[F::Company] += " Partners " + std::to_string(n);
            namesake[F::Mail] = "p" + std::to_string(n) + "@example.net";
            namesake[F::Paget] = "+49 1" + std::to_string(100000000 + n);
            namesake[F::Phone] = "+49 40 555" + std::to_string(1000 + random() % 2000); // another city's office
            contacts.push_back(std::move(namesake));
            continue;
        }
        Contact c;
        c[F::FirstName] = kFirstNames[random() % std::size(kFirstNames)];
        c[F::LastName] = LastNameOf(n);
        c[F::Company] = "Company " + std::to_string(random() % 5000);
        c[F::Mail] = "p" + std::to_string(n) + "@example.com";
        c[F::Paget] = "+49 1" + std::to_string(100000000 + n); // every mobile its own
        c[F::Phone] = "+49 30 555" + std::to_string(1000 + random() % 2000); // a switchboard that many share
        c[F::City] = "Berlin";
        originals.push_back(n);
        contacts.push_back(std::move(c));
    }
    return contacts;
}

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Run(std::size_t count) {
    std::vector<Planted> planted;
    const std::vector<Contact> contacts = Generate(count, planted);
    TVNTRData data("bench-duplicates-never-written.dat");
    dataset::DataSet& table = data.DataSet();
    const exchange::TableFields fields(table);
    {
        exchange::ContactPacker packer(table, fields);
        std::vector<std::unique_ptr<char[]>> records;
        records.reserve(contacts.size());
        for (const Contact& c : contacts)
            records.push_back(packer.Pack(c));
        table.AppendRecords(std::move(records));
    }

    auto start = std::chrono::steady_clock::now();
    const duplicates::ContactSnapshot snapshot(table, fields);
    const double copyMs = MsSince(start);
    duplicates::SearchProgress progress;
    start = std::chrono::steady_clock::now();
    const auto groups = duplicates::FindDuplicates(snapshot, progress);
    const double findMs = MsSince(start);

    std::vector<std::uint32_t> groupOf(count, UINT32_MAX);
    for (std::uint32_t g = 0; g < groups->size(); ++g)
        for (const std::uint32_t c : (*groups)[g].contacts)
            groupOf[c] = g;
    std::size_t plantedOf[duplicates::kReasonCount] = {}, foundOf[duplicates::kReasonCount] = {};
    std::vector<bool> groupHasPlanted(groups->size(), false);
    for (const Planted& p : planted) {
        ++plantedOf[static_cast<int>(p.kind)];
        if (groupOf[p.original] != UINT32_MAX && groupOf[p.original] == groupOf[p.copy]) {
            ++foundOf[static_cast<int>(p.kind)];
            groupHasPlanted[groupOf[p.copy]] = true;
        }
    }
    std::size_t falseGroups = 0;
    for (const bool has : groupHasPlanted)
        falseGroups += has ? 0 : 1;

    const double goalMs = count <= 100000 ? 1000 : 10000;
    std::printf("%zu contacts: copy %.0f ms, find %.0f ms (goal under %.0f ms: %s), %zu groups, %zu false\n",
                count, copyMs, findMs, goalMs, copyMs + findMs < goalMs ? "met" : "NOT met", groups->size(),
                falseGroups);
    // Merge all, as the window does it: in one stored order, each group with its defaults.
    start = std::chrono::steady_clock::now();
    std::size_t merged = 0;
    {
        const exchange::StoredOrder stored(table);
        for (const duplicates::DuplicateGroup& group : *groups) {
            std::vector<dataset::DataSet::RecordKey> records;
            for (const std::uint32_t c : group.contacts)
                records.push_back(snapshot.KeyOf(c));
            const duplicates::GroupMerge merge(duplicates::ContactsOf(table, fields, records));
            merged += duplicates::ApplyMerge(table, fields, records, merge.Result()) ? 1 : 0;
        }
    }
    std::printf("  merge all: %zu groups in %.0f ms, %d contacts left\n", merged, MsSince(start), table.RecordCount());
    for (std::size_t k = 0; k < duplicates::kReasonCount; ++k)
        std::printf("  %-30s planted %7zu  found %7zu  recall %.4f\n",
                    std::string(duplicates::ReasonText(static_cast<Reason>(k))).c_str(), plantedOf[k], foundOf[k],
                    plantedOf[k] ? static_cast<double>(foundOf[k]) / static_cast<double>(plantedOf[k]) : 1.0);
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc < 2) {
            Run(100000);
            Run(1000000);
        }
        for (int i = 1; i < argc; ++i)
            Run(std::stoul(argv[i]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
