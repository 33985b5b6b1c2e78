#pragma once
#include "contact/Contact.h"
#include "directory/exchange/ReadReport.h"
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// Where the fields of one card stand in its text, so that a writer can rewrite some of them and copy the rest
// as it was (VCardUpdate.h).
struct CardLayout {
    struct Line {
        std::size_t begin = 0, end = 0; // its bytes in the text, continuation lines and line end included
        std::string head;   // [group.]NAME;parameters as written, less ENCODING and CHARSET
        std::string value;  // decoded to UTF-8, still escaped
        bool telUri = false; // a TEL whose value is a tel: URI
    };
    std::vector<Line> lines; // the card's content lines, BEGIN:VCARD first and END:VCARD last
    // The line each field was read from (N for both names, even an empty one beside the FN that gave them; one
    // ADR for the five address fields), -1 when none.
    std::array<int, kFieldCount> source{};
    int formattedName = -1; // the FN line the reader kept
    int name = -1;          // the first N line
};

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

    // The next card's contact; nothing at the end of the file. With `layout`, where its fields stand in Text(),
    // and a card that holds nothing the directory keeps comes as an empty contact rather than refused.
    std::optional<Contact> Next(CardLayout* layout = nullptr);
    // The UID of the card Next gave last, as written (unfolded); empty when it has none.
    const std::string& Uid() const { return uid_; }
    // The text read, in UTF-8.
    std::string_view Text() const { return text_; }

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
    std::string uid_;
};

// True when the bytes look like vCards: BEGIN:VCARD is the first thing in them after a BOM and blank lines.
bool LooksLikeVCard(std::string_view bytes);

} // namespace exchange
