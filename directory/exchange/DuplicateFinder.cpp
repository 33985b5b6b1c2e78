#include "directory/exchange/DuplicateFinder.h"
#include "dataset/SearchFold.h"
#include "directory/exchange/TextValues.h"

namespace exchange {
namespace {

using F = ContactField;

std::string MailKey(const Contact& c) {
    return dataset::SearchFold(Trim(c[F::Mail]));
}

std::string NameKey(const Contact& c) {
    if (Trim(c[F::FirstName]).empty() && Trim(c[F::LastName]).empty())
        return {};
    std::string key;
    for (F f : {F::FirstName, F::LastName, F::Company}) {
        dataset::AppendSearchFold(key, Trim(c[f]));
        key += '\x1F'; // a separator between the parts, so "ab"+"c" and "a"+"bc" stay apart
    }
    return key;
}

} // namespace

void DuplicateFinder::Add(const Contact& contact, std::size_t id) {
    if (std::string mail = MailKey(contact); !mail.empty())
        byMail_.try_emplace(std::move(mail), id);
    if (std::string name = NameKey(contact); !name.empty())
        byName_.try_emplace(std::move(name), id);
}

std::optional<std::size_t> DuplicateFinder::Find(const Contact& contact) const {
    if (const std::string mail = MailKey(contact); !mail.empty())
        if (auto it = byMail_.find(mail); it != byMail_.end())
            return it->second;
    if (const std::string name = NameKey(contact); !name.empty())
        if (auto it = byName_.find(name); it != byName_.end())
            return it->second;
    return std::nullopt;
}

} // namespace exchange
