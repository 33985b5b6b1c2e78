#include "contact/VCardWriter.h"
#include "platform/Utf8.h"
#include <cstdint>

namespace exchange {
namespace {

using F = ContactField;
constexpr std::size_t kLineBytes = 75;

void Property(std::string& out, std::string& line, std::string_view nameAndParams, std::string_view value) {
    if (value.empty())
        return;
    line.assign(nameAndParams);
    line += ':';
    AppendEscaped(line, value);
    AppendFolded(out, line);
}

// The name shown by other programs: the person's name, else the company, else the mail address.
std::string FormattedName(const Contact& c) {
    std::string name;
    for (std::string_view part : {std::string_view(c[F::FirstName]), std::string_view(c[F::LastName])})
        if (!part.empty())
            name += name.empty() ? std::string(part) : " " + std::string(part);
    if (name.empty())
        name = !c[F::Company].empty() ? c[F::Company] : c[F::Mail];
    return name;
}

} // namespace

void AppendEscaped(std::string& out, std::string_view s) {
    std::size_t plain = 0; // the start of the text not yet appended
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c != '\\' && c != ',' && c != ';' && c != '\r' && c != '\n')
            continue;
        out.append(s.substr(plain, i - plain));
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
    out.append(s.substr(plain));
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

std::string ContactUid(const Contact& contact, std::size_t occurrence) {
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
    std::string text = "urn:uuid:";
    const auto hex = [&](std::uint64_t v, int digits) {
        for (int i = digits - 1; i >= 0; --i)
            text += "0123456789abcdef"[(v >> (4 * i)) & 0xF];
    };
    hex(a >> 32, 8);
    text += '-';
    hex(a >> 16, 4);
    text += '-';
    hex(a, 4);
    text += '-';
    hex(b >> 48, 4);
    text += '-';
    hex(b, 12);
    return text;
}

void AppendVCard(std::string& out, const Contact& c, std::string_view uid) {
    std::string line; // one buffer for every content line of the card
    out += "BEGIN:VCARD\r\nVERSION:4.0\r\n";
    if (!uid.empty())
        AppendFolded(out, line.assign("UID:").append(uid));
    line.assign("FN:");
    AppendEscaped(line, FormattedName(c));
    AppendFolded(out, line);
    line.assign("N:");
    AppendEscaped(line, c[F::LastName]);
    line += ';';
    AppendEscaped(line, c[F::FirstName]);
    AppendFolded(out, line.append(";;;"));
    Property(out, line, "ORG", c[F::Company]);
    Property(out, line, "TITLE", c[F::Title]);
    Property(out, line, "TEL;TYPE=work,voice;PREF=1", c[F::Phone]);
    Property(out, line, "TEL;TYPE=work,voice,x-direct", c[F::DirectPhone]);
    Property(out, line, "TEL;TYPE=work,fax", c[F::Fax]);
    Property(out, line, "TEL;TYPE=work,pager", c[F::Paget]);
    // Post office box; extended address; street; locality; region; postal code; country.
    if (!c[F::Address].empty() || !c[F::City].empty() || !c[F::State].empty() || !c[F::Zip].empty() ||
        !c[F::Country].empty()) {
        line.assign("ADR;TYPE=work:;;");
        for (F part : {F::Address, F::City, F::State, F::Zip, F::Country}) {
            if (part != F::Address)
                line += ';';
            AppendEscaped(line, c[part]);
        }
        AppendFolded(out, line);
    }
    Property(out, line, "EMAIL;TYPE=work", c[F::Mail]);
    Property(out, line, "URL;TYPE=work", c[F::HomePage]);
    Property(out, line, "CATEGORIES", c[F::KeyWords]);
    Property(out, line, "X-VANTORO-MEETING-DATE", c[F::MeetingDate]);
    Property(out, line, "X-VANTORO-MEETING-PLACE", c[F::MeetingLocal]);
    Property(out, line, "X-VANTORO-CARD", c[F::ExeName]);
    out += "END:VCARD\r\n";
}

} // namespace exchange
