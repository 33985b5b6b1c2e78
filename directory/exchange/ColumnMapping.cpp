/*
 * Decides which contact field each column of a file goes to, first from the titles and then from
 * the values. GuessMapping looks every title up among the known titles and lets the lowest rank
 * win for each field. A ValueTally is fed rows through Add, which counts the mail, web and phone
 * values of each column; Guess then fills gaps in the mapping GuessMapping made, so it has to come
 * after both.
 */
#include "directory/exchange/ColumnMapping.h"
#include "directory/exchange/ColumnTitles.h"
#include "directory/exchange/TextValues.h"
#include <algorithm>
#include <array>
#include <limits>

namespace exchange {
namespace {

using F = ContactField;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsMailAddress(std::string_view v) {
    if (v.size() > 7 && Lower(v.substr(0, 7)) == "mailto:")
        v.remove_prefix(7);
    const std::size_t at = v.find('@');
    if (at == 0 || at == std::string_view::npos || v.find_first_of("@ \t", at + 1) != std::string_view::npos ||
        v.substr(0, at).find_first_of(" \t") != std::string_view::npos)
        return false;
    const std::string_view domain = v.substr(at + 1);
    const std::size_t dot = domain.rfind('.');
    return dot != std::string_view::npos && dot > 0 && dot + 1 < domain.size();
}

bool IsWebAddress(std::string_view v) {
    const std::string start = Lower(v.substr(0, 8));
    const std::size_t scheme = start.starts_with("https://") ? 8
                               : start.starts_with("http://") ? 7
                               : start.starts_with("www.")    ? 4
                                                              : 0;
    return scheme && v.size() > scheme + 2 && v.find_first_of(" \t@") == std::string_view::npos;
}

// Digits with the signs numbers are written with ("+49 (0)30 1234-56", "555-010-0199"), seven digits at least;
// a date ("2024-05-17", "17.05.2024": three groups, eight digits at most) is none.
bool IsPhoneNumber(std::string_view v) {
    std::size_t digits = 0, groups = 0;
    bool inGroup = false, onlyDateSigns = true;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const char c = v[i];
        if (IsDigit(c)) {
            ++digits;
            groups += !inGroup;
            inGroup = true;
            continue;
        }
        inGroup = false;
        if (c == '+' && i == 0)
            onlyDateSigns = false;
        else if (c == ' ' || c == '(' || c == ')')
            onlyDateSigns = false;
        else if (c != '-' && c != '.' && c != '/')
            return false;
    }
    // "555-010-0199" has three groups but ten digits, so it is a phone number; "17.05.2024" has
    // eight and is refused. A blank, a bracket or a leading plus rules a date out.
    return digits >= 7 && !(onlyDateSigns && groups == 3 && digits <= 8);
}

} // namespace

ColumnMapping GuessMapping(const std::vector<std::string>& header) {
    const std::size_t n = header.size();
    std::vector<const ColumnTitle*> known(n);
    for (std::size_t i = 0; i < n; ++i)
        known[i] = FindColumnTitle(header[i]);
    // A name-prefix title also carries a field, so the meaning is tested as well; otherwise a lone
    // "Title" would count as the job title it is being weighed against.
    const auto names = [&](std::size_t i, F field) {
        return known[i] && known[i]->meaning == TitleMeaning::Field && known[i]->field == field;
    };
    bool jobTitle = false;
    for (std::size_t i = 0; i < n; ++i)
        jobTitle = jobTitle || names(i, F::Title);

    // The field and rank each column asks for; then, field by field, the best rank asked wins.
    std::vector<std::optional<std::pair<F, int>>> wants(n);
    std::array<int, kFieldCount> best;
    best.fill(std::numeric_limits<int>::max());
    for (std::size_t i = 0; i < n; ++i) {
        if (!known[i] || known[i]->meaning == TitleMeaning::LeftOut)
            continue;
        if (known[i]->meaning == TitleMeaning::NameTitle) {
            const bool beforeName = i + 1 < n && (names(i + 1, F::FirstName) || names(i + 1, F::LastName));
            if (jobTitle || beforeName)
                continue; // the name prefix
        }
        const F field = known[i]->field;
        wants[i] = std::pair<F, int>(field, known[i]->rank);
        int& rank = best[static_cast<std::size_t>(field)];
        rank = std::min(rank, static_cast<int>(known[i]->rank));
    }
    ColumnMapping mapping(n);
    // Equal ranks all pass, so one field can have several columns: "Business Street" and "Business
    // Street 2" both go to Address, and "Home Street" with rank 2 is dropped beside them.
    for (std::size_t i = 0; i < n; ++i)
        if (wants[i] && wants[i]->second == best[static_cast<std::size_t>(wants[i]->first)] &&
            !IsLocalOnly(wants[i]->first))
            mapping[i] = wants[i]->first;
    return mapping;
}

void ValueTally::Add(const std::vector<std::string>& row) {
    for (std::size_t i = 0; i < row.size() && i < counts_.size(); ++i) {
        const std::string_view v = Trim(row[i]);
        // Blank cells do not count, so a sparsely filled column is judged by the values it has.
        if (v.empty())
            continue;
        Counts& c = counts_[i];
        ++c.values;
        c.mail += IsMailAddress(v);
        c.web += IsWebAddress(v);
        c.phone += IsPhoneNumber(v);
    }
}

std::vector<std::size_t> ValueTally::Guess(const std::vector<std::string>& header, ColumnMapping& mapping) const {
    // Reads the mapping as it stands, guesses of this run included: of three untitled phone
    // columns the first becomes Phone, the second DirectPhone and the third stays out.
    const auto taken = [&](F field) { return std::find(mapping.begin(), mapping.end(), field) != mapping.end(); };
    std::vector<std::size_t> guessed;
    for (std::size_t i = 0; i < counts_.size() && i < mapping.size() && i < header.size(); ++i) {
        const Counts& c = counts_[i];
        if (mapping[i] || FindColumnTitle(header[i]) || c.values == 0)
            continue;
        // Whole numbers keep the limit exact: 9 of 10 gives 90 >= 90 and passes, 17 of 19 gives
        // 170 >= 171 and fails.
        const auto most = [&](std::size_t kind) { return kind * 10 >= c.values * 9; };
        std::optional<F> field;
        if (most(c.mail) && !taken(F::Mail))
            field = F::Mail;
        else if (most(c.web) && !taken(F::HomePage))
            field = F::HomePage;
        else if (most(c.phone) && !taken(F::Phone))
            field = F::Phone;
        else if (most(c.phone) && !taken(F::DirectPhone))
            field = F::DirectPhone;
        if (field) {
            mapping[i] = field;
            guessed.push_back(i);
        }
    }
    return guessed;
}

} // namespace exchange
