#pragma once
#include "contact/Contact.h"
#include "directory/exchange/ReadReport.h"
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace exchange {

// Reads the vCards of a file one at a time (versions 2.1, 3.0 and 4.0: folded lines, quoted-printable and
// CHARSET values, groups, TYPE parameters in all their forms, LF or CR LF, a BOM, UTF-8, UTF-16 or
// Windows-1252 text) into contacts by the mapping of docs/vcard.md. A card that does not end is refused, as is
// one that holds nothing the directory keeps; what was refused and what was left out goes into Report().
// Memory stays bounded by one card: a line is kept up to kMaxLine bytes and skipped beyond.
class VCardReader {
public:
    static constexpr std::size_t kMaxLine = 256 * 1024;

    // `bytes` must outlive the reader.
    explicit VCardReader(std::string_view bytes);
    ~VCardReader();
    VCardReader(const VCardReader&) = delete;
    VCardReader& operator=(const VCardReader&) = delete;

    // The next card's contact; nothing at the end of the file.
    std::optional<Contact> Next();

    // Bytes read so far and in all, for a progress bar.
    std::size_t Position() const { return pos_; }
    std::size_t Size() const { return text_.size(); }
    const ReadReport& Report() const { return report_; }

private:
    bool PhysicalLine(std::string_view& line);
    // The next line with its continuations, valid until the next call.
    bool LogicalLine(std::string_view& line, std::size_t& lineNumber);

    struct Buffers; // what reading reuses from line to line and card to card
    std::unique_ptr<Buffers> buffers_;

    std::string converted_; // the text, when it had to be converted from UTF-16 first
    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t lineNumber_ = 0;
    ReadReport report_;
};

// True when the bytes look like vCards: BEGIN:VCARD is the first thing in them after a BOM and blank lines.
bool LooksLikeVCard(std::string_view bytes);

} // namespace exchange
