#include "contact/VCardWriter.h"
#include "platform/Utf8.h"
#include <array>
#include <cstdint>

namespace exchange {
namespace {

using F = ContactField;
constexpr std::size_t kLineBytes = 75;

// Ends the content line that starts at `start` of `out`, folding it when it is too long; `scratch` is a buffer
// to reuse.
void EndLine(std::string& out, std::size_t start, std::string& scratch) {
    if (out.size() - start <= kLineBytes) {
        out += "\r\n";
        return;
    }
    scratch.assign(out, start);
    out.resize(start);
    AppendFolded(out, scratch);
}

void Property(std::string& out, std::string& scratch, std::string_view nameAndParams, std::string_view value) {
    if (value.empty())
        return;
    const std::size_t start = out.size();
    out += nameAndParams;
    out += ':';
    AppendEscaped(out, value);
    EndLine(out, start, scratch);
}

// The bytes AppendEscaped writes otherwise, looked up once each rather than compared one by one.
constexpr auto kNeedsEscape = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : {'\\', ',', ';', '\r', '\n'})
        table[c] = true;
    return table;
}();

} // namespace

void AppendFormattedName(std::string& out, const Contact& c) {
    const std::string& first = c[F::FirstName];
    const std::string& last = c[F::LastName];
    if (first.empty() && last.empty()) {
        AppendEscaped(out, !c[F::Company].empty() ? c[F::Company] : c[F::Mail]);
        return;
    }
    AppendEscaped(out, first);
    if (!first.empty() && !last.empty())
        out += ' ';
    AppendEscaped(out, last);
}

void AppendEscaped(std::string& out, std::string_view s) {
    std::size_t plain = 0; // the start of the text not yet appended
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (!kNeedsEscape[static_cast<unsigned char>(c)])
            continue;
        out.append(s.data() + plain, i - plain);
        if (c == '\r' || c == '\n') {
            out += "\\n";
            if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
        } else {
            out += '\\';
            out += c;
        }
        plain = i + 1;
    }
    out.append(s.data() + plain, s.size() - plain);
}

void AppendFolded(std::string& out, std::string_view line) {
    std::size_t room = kLineBytes;
    while (line.size() > room) {
        std::size_t cut = platform::CharacterBoundaryAtOrBefore(line, room);
        if (cut == 0)
            cut = room;
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        room = kLineBytes - 1; // the blank that starts a continuation line counts
    }
    out.append(line);
    out += "\r\n";
}

UidBits ContactUidBits(const Contact& contact, std::size_t occurrence) {
    // Two 64-bit FNV-1a hashes of different starting values make the 128 bits.
    std::uint64_t a = 0xcbf29ce484222325ULL, b = 0x84222325cbf29ce4ULL;
    const auto mix = [&](unsigned char byte) {
        a = (a ^ byte) * 0x100000001b3ULL;
        b = (b ^ byte) * 0x100000001b3ULL + 1;
    };
    for (const std::string& value : contact.fields) {
        for (char c : value)
            mix(static_cast<unsigned char>(c));
        mix(0xFF); // no UTF-8 text holds this byte: it ends each value
    }
    for (std::size_t n = occurrence; n; n >>= 8)
        mix(static_cast<unsigned char>(n & 0xFF));
    // Version 8 (a UUID of the maker's own kind), RFC 4122 variant.
    a = (a & ~0xF000ULL) | 0x8000ULL;
    b = (b & ~0xC000000000000000ULL) | 0x8000000000000000ULL;
    return {a, b};
}

std::string UidText(UidBits uid) {
    std::string text = "urn:uuid:";
    const auto hex = [&](std::uint64_t v, int digits) {
        for (int i = digits - 1; i >= 0; --i)
            text += "0123456789abcdef"[(v >> (4 * i)) & 0xF];
    };
    hex(uid.a >> 32, 8);
    text += '-';
    hex(uid.a >> 16, 4);
    text += '-';
    hex(uid.a, 4);
    text += '-';
    hex(uid.b >> 48, 4);
    text += '-';
    hex(uid.b, 12);
    return text;
}

std::string ContactUid(const Contact& contact, std::size_t occurrence) {
    return UidText(ContactUidBits(contact, occurrence));
}

MappedProperty PropertyOf(ContactField field) {
    using P = MappedProperty;
    switch (field) {
    case F::LastName: case F::FirstName: return P::Name;
    case F::Company: return P::Org;
    case F::KeyWords: return P::Categories;
    case F::Phone: return P::Phone;
    case F::DirectPhone: return P::DirectPhone;
    case F::Fax: return P::Fax;
    case F::Title: return P::Title;
    case F::MeetingDate: return P::MeetingDate;
    case F::MeetingLocal: return P::MeetingPlace;
    case F::Address: case F::City: case F::Zip: case F::State: case F::Country: return P::Address;
    case F::Mail: return P::Mail;
    case F::Paget: return P::Pager;
    case F::HomePage: return P::HomePage;
    case F::ExeName: return P::Card;
    }
    return P::Card;
}

void AppendMappedProperty(std::string& out, const Contact& c, MappedProperty property) {
    std::string scratch; // for the rare line that must be folded
    const std::size_t start = out.size();
    switch (property) {
    case MappedProperty::FormattedName:
        out += "FN:";
        AppendFormattedName(out, c);
        break;
    case MappedProperty::Name:
        out += "N:";
        AppendEscaped(out, c[F::LastName]);
        out += ';';
        AppendEscaped(out, c[F::FirstName]);
        out += ";;;";
        break;
    case MappedProperty::Org: return Property(out, scratch, "ORG", c[F::Company]);
    case MappedProperty::Title: return Property(out, scratch, "TITLE", c[F::Title]);
    case MappedProperty::Phone: return Property(out, scratch, "TEL;TYPE=work,voice;PREF=1", c[F::Phone]);
    case MappedProperty::DirectPhone: return Property(out, scratch, "TEL;TYPE=work,voice,x-direct", c[F::DirectPhone]);
    case MappedProperty::Fax: return Property(out, scratch, "TEL;TYPE=work,fax", c[F::Fax]);
    case MappedProperty::Pager: return Property(out, scratch, "TEL;TYPE=work,pager", c[F::Paget]);
    case MappedProperty::Address:
        // Post office box; extended address; street; locality; region; postal code; country.
        if (c[F::Address].empty() && c[F::City].empty() && c[F::State].empty() && c[F::Zip].empty() &&
            c[F::Country].empty())
            return;
        out += "ADR;TYPE=work:;;";
        for (F part : {F::Address, F::City, F::State, F::Zip, F::Country}) {
            if (part != F::Address)
                out += ';';
            AppendEscaped(out, c[part]);
        }
        break;
    case MappedProperty::Mail: return Property(out, scratch, "EMAIL;TYPE=work", c[F::Mail]);
    case MappedProperty::HomePage: return Property(out, scratch, "URL;TYPE=work", c[F::HomePage]);
    case MappedProperty::Categories: return Property(out, scratch, "CATEGORIES", c[F::KeyWords]);
    case MappedProperty::MeetingDate: return Property(out, scratch, "X-VANTORO-MEETING-DATE", c[F::MeetingDate]);
    case MappedProperty::MeetingPlace:
        return Property(out, scratch, "X-VANTORO-MEETING-PLACE", c[F::MeetingLocal]);
    case MappedProperty::Card: return Property(out, scratch, "X-VANTORO-CARD", c[F::ExeName]);
    }
    EndLine(out, start, scratch);
}

void AppendVCard(std::string& out, const Contact& c, std::string_view uid) {
    out += "BEGIN:VCARD\r\nVERSION:4.0\r\n";
    if (!uid.empty()) {
        std::string scratch;
        const std::size_t start = out.size();
        out.append("UID:").append(uid);
        EndLine(out, start, scratch);
    }
    for (int p = 0; p <= static_cast<int>(MappedProperty::Card); ++p)
        AppendMappedProperty(out, c, static_cast<MappedProperty>(p));
    out += "END:VCARD\r\n";
}

} // namespace exchange
