/*
 * Writes a contact as a vCard 4.0, appending to the caller's string. Values go through EscapeText
 * one at a time before they are joined, so the separators of N and ADR stay apart from those
 * inside a value, and each finished line is folded last. ContactUid derives an identifier from the
 * contents alone; the caller passes it, or nothing, to AppendVCard. The parameters and X- names
 * match what CardBuilder in the reader looks for.
 */
#include "directory/exchange/VCardWriter.h"
#include "directory/exchange/TextValues.h"
#include "directory/exchange/Utf8.h"
#include <cstdint>
#include <cstdio>

namespace exchange {
namespace {

using F = ContactField;
// Counted in bytes, without the CR LF.
constexpr std::size_t kLineBytes = 75;

void Property(std::string& out, std::string_view nameAndParams, std::string_view value) {
    if (value.empty())
        return;
    std::string line(nameAndParams);
    line += ':';
    line += EscapeText(value);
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

void AppendFolded(std::string& out, std::string_view line) {
    std::size_t room = kLineBytes;
    while (line.size() > room) {
        std::size_t cut = CharacterBoundaryAtOrBefore(line, room);
        // With no boundary to cut at, the line is cut at full width; a cut of 0 would loop
        // forever.
        if (cut == 0)
            cut = room;
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        // A line of 200 ASCII bytes is thus cut into 75, 74 and 51.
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
    // The order of the fields is part of the hash: reordering or adding one changes the UID of
    // every contact.
    for (const std::string& value : contact.fields) {
        for (char c : value)
            mix(static_cast<unsigned char>(c));
        // Without it, "ab" then "c" would hash like "a" then "bc".
        mix(0xFF); // no UTF-8 text holds this byte: it ends each value
    }
    // Tells contacts with equal fields apart. Occurrence 0 mixes in nothing, so the first one's
    // UID depends on its fields alone.
    for (std::size_t n = occurrence; n; n >>= 8)
        mix(static_cast<unsigned char>(n & 0xFF));
    // The text takes 45 characters and the closing null.
    char text[48];
    // Version 8 (a UUID of the maker's own kind), RFC 4122 variant.
    std::snprintf(text, sizeof text, "urn:uuid:%08x-%04x-8%03x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>(a >> 16 & 0xFFFF), static_cast<unsigned>(a & 0xFFF),
                  static_cast<unsigned>(0x8000 | (b >> 48 & 0x3FFF)),
                  static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFULL));
    return text;
}

void AppendVCard(std::string& out, const Contact& c, std::string_view uid) {
    out += "BEGIN:VCARD\r\nVERSION:4.0\r\n";
    if (!uid.empty())
        AppendFolded(out, "UID:" + std::string(uid));
    // Written even when the name is empty, as version 4.0 requires FN.
    AppendFolded(out, "FN:" + EscapeText(FormattedName(c)));
    // Also written when empty: a reader that finds N does not split FN into first and last name.
    AppendFolded(out, "N:" + EscapeText(c[F::LastName]) + ";" + EscapeText(c[F::FirstName]) + ";;;");
    Property(out, "ORG", c[F::Company]);
    Property(out, "TITLE", c[F::Title]);
    Property(out, "TEL;TYPE=work,voice;PREF=1", c[F::Phone]);
    // x-direct is what brings this number back into DirectPhone, whether or not Phone is filled.
    Property(out, "TEL;TYPE=work,voice,x-direct", c[F::DirectPhone]);
    Property(out, "TEL;TYPE=work,fax", c[F::Fax]);
    Property(out, "TEL;TYPE=work,pager", c[F::Paget]);
    // Joined only to see whether any part is filled. The two empty components in front are the
    // post office box and the extended address.
    if (!(c[F::Address] + c[F::City] + c[F::State] + c[F::Zip] + c[F::Country]).empty())
        AppendFolded(out, "ADR;TYPE=work:;;" + EscapeText(c[F::Address]) + ";" + EscapeText(c[F::City]) + ";" +
                              EscapeText(c[F::State]) + ";" + EscapeText(c[F::Zip]) + ";" +
                              EscapeText(c[F::Country]));
    Property(out, "EMAIL;TYPE=work", c[F::Mail]);
    Property(out, "URL;TYPE=work", c[F::HomePage]);
    Property(out, "CATEGORIES", c[F::KeyWords]);
    Property(out, "X-VANTORO-MEETING-DATE", c[F::MeetingDate]);
    Property(out, "X-VANTORO-MEETING-PLACE", c[F::MeetingLocal]);
    Property(out, "X-VANTORO-CARD", c[F::ExeName]);
    out += "END:VCARD\r\n";
}

} // namespace exchange
