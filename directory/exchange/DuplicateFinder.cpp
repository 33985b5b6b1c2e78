#include "directory/exchange/DuplicateFinder.h"
#include "dataset/SearchFold.h"
#include "directory/exchange/TextValues.h"

namespace exchange {

using F = ContactField;

DuplicateKeys KeysOf(std::string_view firstName, std::string_view lastName, std::string_view company,
                     std::string_view mail) {
    DuplicateKeys keys;
    keys.mail = dataset::SearchFold(Trim(mail));
    firstName = Trim(firstName);
    lastName = Trim(lastName);
    if (!firstName.empty() || !lastName.empty()) {
        for (std::string_view part : {firstName, lastName, Trim(company)}) {
            dataset::AppendSearchFold(keys.name, part);
            keys.name += '\x1F'; // a separator between the parts, so "ab"+"c" and "a"+"bc" stay apart
        }
    }
    return keys;
}

DuplicateKeys KeysOf(const Contact& c) {
    return KeysOf(c[F::FirstName], c[F::LastName], c[F::Company], c[F::Mail]);
}

void DuplicateFinder::Reserve(std::size_t contacts) {
    byMail_.reserve(contacts);
    byName_.reserve(contacts);
}

void DuplicateFinder::Add(const DuplicateKeys& keys, std::size_t id) {
    if (!keys.mail.empty())
        byMail_.try_emplace(keys.mail, id);
    if (!keys.name.empty())
        byName_.try_emplace(keys.name, id);
}

std::optional<std::size_t> DuplicateFinder::Find(const DuplicateKeys& keys) const {
    if (!keys.mail.empty())
        if (auto it = byMail_.find(keys.mail); it != byMail_.end())
            return it->second;
    if (!keys.name.empty())
        if (auto it = byName_.find(keys.name); it != byName_.end())
            return it->second;
    return std::nullopt;
}

} // namespace exchange
