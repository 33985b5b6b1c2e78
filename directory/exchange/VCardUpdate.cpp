#include "directory/exchange/VCardUpdate.h"
#include "contact/VCardWriter.h"
#include "directory/exchange/TextValues.h"
#include "directory/exchange/VCardReader.h"
#include <array>
#include <optional>
#include <vector>

namespace exchange {
namespace {

using F = ContactField;
using P = MappedProperty;

std::string Escaped(std::string_view value) {
    std::string out;
    AppendEscaped(out, value);
    return out;
}

// A structured value's components, some of them replaced.
class StructuredValue {
public:
    StructuredValue(std::string_view value, std::size_t atLeast) {
        std::array<std::string_view, 32> split;
        const std::size_t count = SplitComponents(value, split);
        parts_.assign(split.begin(), split.begin() + static_cast<std::ptrdiff_t>(count));
        if (parts_.size() < atLeast)
            parts_.resize(atLeast);
    }
    void Set(std::size_t part, std::string_view text) { parts_[part] = Escaped(text); }
    void Clear(std::size_t part) {
        if (part < parts_.size())
            parts_[part].clear();
    }
    bool Empty() const {
        for (const std::string& part : parts_)
            if (!part.empty())
                return false;
        return true;
    }
    std::string Text() const {
        std::string text;
        for (std::size_t i = 0; i < parts_.size(); ++i)
            text.append(i ? ";" : "").append(parts_[i]);
        return text;
    }

private:
    std::vector<std::string> parts_;
};

// The new value of a line read as `property`, where the fields `changed` now hold the values of `after`; empty
// when the line has nothing left to say.
std::string NewValue(const CardLayout::Line& line, P property, const std::array<bool, kFieldCount>& changed,
                     const Contact& after) {
    const auto is = [&](F f) { return changed[static_cast<std::size_t>(f)]; };
    switch (property) {
    case P::Name: {
        // Family; given; additional names; prefixes; suffixes. The reader joins given and additional names.
        StructuredValue name(line.value, 5);
        if (is(F::LastName))
            name.Set(0, after[F::LastName]);
        if (is(F::FirstName)) {
            name.Set(1, after[F::FirstName]);
            name.Clear(2);
        }
        return name.Text(); // a card keeps its N, even an empty one
    }
    case P::Org: {
        StructuredValue org(line.value, 1);
        org.Set(0, after[F::Company]);
        return org.Empty() ? std::string() : org.Text();
    }
    case P::Address: {
        // Post office box; extended address; street; locality; region; postal code; country. The reader joins
        // the first three into Address.
        StructuredValue address(line.value, 7);
        if (is(F::Address)) {
            address.Set(2, after[F::Address]);
            address.Clear(1);
            address.Clear(0);
        }
        for (const auto& [field, part] : {std::pair{F::City, 3u}, {F::State, 4u}, {F::Zip, 5u}, {F::Country, 6u}})
            if (is(field))
                address.Set(part, after[field]);
        return address.Empty() ? std::string() : address.Text();
    }
    default:
        for (std::size_t f = 0; f < kFieldCount; ++f)
            if (changed[f] && PropertyOf(static_cast<F>(f)) == property) {
                const std::string& value = after.fields[f];
                return value.empty() ? std::string() : (line.telUri ? "tel:" : "") + Escaped(value);
            }
        return {};
    }
}

std::string FormattedName(const Contact& c) {
    std::string text;
    AppendFormattedName(text, c);
    return text;
}

} // namespace

std::string UpdatedVCard(std::string_view text, const Contact& before, const Contact& after, std::string_view uid) {
    VCardReader reader(text);
    CardLayout layout;
    std::string out;
    if (!reader.Next(&layout)) {
        AppendVCard(out, after, uid);
        return out;
    }
    std::array<bool, kFieldCount> changed{};
    for (std::size_t f = 0; f < kFieldCount; ++f)
        changed[f] = !IsLocalOnly(static_cast<F>(f)) && before.fields[f] != after.fields[f];

    // Each line written anew (an empty text takes it away), and the lines the card had none for.
    std::vector<std::optional<std::string>> rewritten(layout.lines.size());
    std::string added;
    const auto rewrite = [&](int index, std::string_view value, bool kept = false) {
        std::string& line = rewritten[static_cast<std::size_t>(index)].emplace();
        if (kept || !value.empty()) {
            const std::string content = layout.lines[static_cast<std::size_t>(index)].head + ":" + std::string(value);
            AppendFolded(line, content);
        }
    };
    for (int p = static_cast<int>(P::Name); p < static_cast<int>(P::Card); ++p) {
        const P property = static_cast<P>(p);
        int index = -1;
        bool any = false;
        for (std::size_t f = 0; f < kFieldCount; ++f)
            if (changed[f] && PropertyOf(static_cast<F>(f)) == property) {
                any = true;
                index = property == P::Name ? layout.name : layout.source[f];
            }
        if (!any)
            continue;
        if (index < 0)
            AppendMappedProperty(added, after, property);
        else
            rewrite(index, NewValue(layout.lines[static_cast<std::size_t>(index)], property, changed, after));
    }
    if (const std::string name = FormattedName(after); name != FormattedName(before)) {
        if (layout.formattedName >= 0)
            rewrite(layout.formattedName, name, true); // a card has its FN, even an empty one
        else
            AppendMappedProperty(added, after, P::FormattedName);
    }

    const std::string_view card = reader.Text();
    std::size_t copied = 0;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const CardLayout::Line& line = layout.lines[i];
        out.append(card.substr(copied, line.begin - copied)); // lines that are no property
        if (i + 1 == layout.lines.size())
            out += added; // before END:VCARD
        if (rewritten[i])
            out += *rewritten[i];
        else
            out.append(card.substr(line.begin, line.end - line.begin));
        copied = line.end;
    }
    out.append(card.substr(copied));
    return out;
}

} // namespace exchange
