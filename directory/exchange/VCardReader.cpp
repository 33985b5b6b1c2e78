#include "directory/exchange/VCardReader.h"
#include "directory/exchange/TextValues.h"
#include "directory/exchange/Charsets.h"
#include "platform/Utf8.h"
#include "platform/Utf16.h"
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace exchange {
namespace {

using F = ContactField;

bool IEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiUpper(x) == AsciiUpper(y);
           });
}

bool IStartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && IEquals(s.substr(0, prefix.size()), prefix);
}

// One content line taken apart: [group.]NAME;params:value. One is reused from line to line, its texts keeping
// their storage.
struct Property {
    std::string name;       // in capitals, without its group
    unsigned types = 0;     // the TYPE values the mapping tells apart, from every form of writing them
    std::string encoding;   // in capitals
    std::string charset;
    std::string valueType;  // in small letters
    std::string_view value; // as written, still encoded and escaped
    std::string decoded;    // the value's bytes when they had to be decoded (DecodedValue)
};

void AssignUpper(std::string& out, std::string_view s) {
    out.assign(s);
    for (char& c : out)
        c = AsciiUpper(c);
}

// The end of a parameter or name section: the first ';' or ':' outside double quotes, from `pos`.
std::size_t SectionEnd(std::string_view line, std::size_t pos) {
    bool quoted = false;
    for (; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == ';' || c == ':'))
            return pos;
    }
    return std::string_view::npos;
}

// The ':' that ends the name and the parameters: the first one outside double quotes (npos when none).
std::size_t ValueStart(std::string_view line) {
    bool quoted = false;
    for (std::size_t pos = 0; pos < line.size(); ++pos) {
        if (line[pos] == '"')
            quoted = !quoted;
        else if (!quoted && line[pos] == ':')
            return pos;
    }
    return std::string_view::npos;
}

std::string_view Unquoted(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        v = v.substr(1, v.size() - 2);
    return v;
}

// The TYPE values the mapping looks at, as bits.
enum Type : unsigned { Work = 1, Fax = 2, Pager = 4, Cell = 8, Direct = 16 };

unsigned TypeBit(std::string_view type) {
    constexpr std::pair<std::string_view, unsigned> kTypes[] = {
        {"work", Work}, {"fax", Fax}, {"pager", Pager}, {"cell", Cell}, {"x-direct", Direct}};
    for (const auto& [name, bit] : kTypes)
        if (IEquals(type, name))
            return bit;
    return 0;
}

// TYPE=work,voice and TYPE="work,voice" alike.
void AddTypes(Property& p, std::string_view list) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= list.size(); ++i) {
        if (i < list.size() && list[i] != ',')
            continue;
        std::string_view type = list.substr(start, i - start);
        while (!type.empty() && (type.front() == '"' || type.front() == ' '))
            type.remove_prefix(1);
        while (!type.empty() && (type.back() == '"' || type.back() == ' '))
            type.remove_suffix(1);
        p.types |= TypeBit(type);
        start = i + 1;
    }
}

void AddParameter(Property& p, std::string_view param) {
    const std::size_t eq = param.find('=');
    if (eq == std::string_view::npos) {
        // vCard 2.1 writes a parameter by its value alone: ;WORK;VOICE;QUOTED-PRINTABLE
        if (IEquals(param, "QUOTED-PRINTABLE") || IEquals(param, "BASE64") || IEquals(param, "8BIT") ||
            IEquals(param, "7BIT"))
            AssignUpper(p.encoding, param);
        else
            AddTypes(p, param);
        return;
    }
    const std::string_view name = Trim(param.substr(0, eq));
    const std::string_view value = param.substr(eq + 1);
    if (IEquals(name, "TYPE"))
        AddTypes(p, value);
    else if (IEquals(name, "ENCODING"))
        AssignUpper(p.encoding, Unquoted(value));
    else if (IEquals(name, "CHARSET"))
        p.charset.assign(Unquoted(value));
    else if (IEquals(name, "VALUE"))
        p.valueType = Lower(Unquoted(value));
}

// False for a line that is no property.
bool ParseLine(std::string_view line, Property& p) {
    std::size_t end = SectionEnd(line, 0);
    if (end == std::string_view::npos)
        return false;
    std::string_view name = Trim(line.substr(0, end));
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos)
        name = name.substr(dot + 1);
    if (name.empty())
        return false;
    AssignUpper(p.name, name);
    p.types = 0;
    p.encoding.clear();
    p.charset.clear();
    p.valueType.clear();
    while (line[end] == ';') {
        const std::size_t start = end + 1;
        end = SectionEnd(line, start);
        if (end == std::string_view::npos)
            return false;
        AddParameter(p, line.substr(start, end - start));
    }
    p.value = line.substr(end + 1);
    return true;
}

// The name and parameters of a content line as written, without those that tell how its value was encoded:
// what a value written anew in UTF-8 goes after.
std::string HeadWithoutEncoding(std::string_view line) {
    std::size_t end = SectionEnd(line, 0);
    std::string head(line.substr(0, end));
    while (end != std::string_view::npos && line[end] == ';') {
        const std::size_t start = end + 1;
        end = SectionEnd(line, start);
        const std::string_view param = line.substr(start, end == std::string_view::npos ? end : end - start);
        const std::string_view name = Trim(param.substr(0, param.find('=')));
        if (IEquals(name, "ENCODING") || IEquals(name, "CHARSET") || IEquals(name, "QUOTED-PRINTABLE") ||
            IEquals(name, "8BIT") || IEquals(name, "7BIT") || IEquals(name, "BASE64"))
            continue;
        head.append(";").append(param);
    }
    return head;
}

bool Has(const Property& p, Type type) {
    return (p.types & type) != 0;
}

// The value's text in UTF-8: quoted-printable undone, then its character set converted; kept in p.decoded when
// it is not the value as written.
std::string_view DecodedValue(Property& p) {
    const bool quotedPrintable = p.encoding == "QUOTED-PRINTABLE";
    if (!quotedPrintable && p.charset.empty() && platform::IsValidUtf8(p.value))
        return p.value;
    const std::string bytes = quotedPrintable ? DecodeQuotedPrintable(p.value) : std::string(p.value);
    p.decoded = p.charset.empty() ? Utf8FromUnknown(bytes) : Utf8FromCharset(bytes, p.charset);
    return p.decoded;
}

// The components of a structured value (N, ADR, ORG), split where no backslash escapes a ';', still escaped;
// those beyond the seven of an address are not kept.
struct Components {
    std::array<std::string_view, 7> parts;
    std::size_t count = 0;

    explicit Components(std::string_view value) {
        std::array<std::string_view, 8> split; // the eighth holds what lies beyond the seven
        count = std::min<std::size_t>(SplitComponents(value, split), parts.size());
        std::copy_n(split.begin(), count, parts.begin());
    }
    std::string_view operator[](std::size_t i) const { return i < count ? parts[i] : std::string_view(); }
};

// Builds one contact from the properties of one card; the first value of a kind wins, except that a work
// address takes the place of another one.
class CardBuilder {
public:
    using Texts = std::array<std::string, 3>;
    CardBuilder(ReadReport& report, Texts& texts) : report_(report), texts_(texts) { source_.fill(-1); }

    // `line` numbers the card's content lines, for the layout.
    void Add(Property& p, int line) {
        line_ = line;
        const std::string_view n = p.name; // compares by length first
        if (n == "UID") {
            if (uid_.empty())
                uid_.assign(p.value);
            return;
        }
        // Bookkeeping of the card itself, not of the contact: never counted as left out.
        if (n == "VERSION" || n == "PRODID" || n == "BEGIN" || n == "END" || n == "REV")
            return;
        if (n == "N") {
            if (nameLine_ < 0) {
                nameLine_ = line;
                source_[std::size_t(F::LastName)] = source_[std::size_t(F::FirstName)] = line;
            }
            const Components parts(DecodedValue(p));
            SetFirst(F::LastName, Unescaped(parts[0]));
            std::string given(Unescaped(parts[1]));
            if (const std::string_view more = Unescaped(parts[2]); !more.empty())
                given.append(given.empty() ? "" : " ").append(more);
            SetFirst(F::FirstName, given);
        } else if (n == "FN") {
            fullName_ = Unescaped(DecodedValue(p));
            fullNameLine_ = line;
        } else if (n == "ORG") {
            if (source_[std::size_t(F::Company)] < 0)
                source_[std::size_t(F::Company)] = line;
            SetFirst(F::Company, Unescaped(Components(DecodedValue(p))[0]), n);
        } else if (n == "TITLE") {
            SetFirstText(F::Title, p);
        } else if (n == "TEL") {
            AddTelephone(p);
        } else if (n == "ADR") {
            AddAddress(p);
        } else if (n == "EMAIL") {
            SetFirstText(F::Mail, p);
        } else if (n == "URL") {
            SetFirstText(F::HomePage, p);
        } else if (n == "CATEGORIES") {
            SetFirstText(F::KeyWords, p);
        } else if (n == "X-VANTORO-MEETING-DATE") {
            const std::string_view text = Text(p);
            const std::string date = NormalDate(text);
            if (date.empty() && !text.empty())
                report_.Ignore(p.name + " (no date)");
            else
                SetFirst(F::MeetingDate, date, n);
        } else if (n == "X-VANTORO-MEETING-PLACE") {
            SetFirstText(F::MeetingLocal, p);
        } else {
            report_.Ignore(p.name);
        }
    }

    Contact Finish() {
        // No name but the formatted one (no N, or an empty one): its last word is taken for the last name, unless
        // it only repeats the company or the mail, as writers put there for a card without a name.
        if (contact_[F::LastName].empty() && contact_[F::FirstName].empty() && !fullName_.empty() &&
            fullName_ != contact_[F::Company] && fullName_ != contact_[F::Mail]) {
            const std::size_t space = fullName_.find_last_of(' ');
            if (space == std::string::npos) {
                contact_[F::LastName] = fullName_;
            } else {
                contact_[F::FirstName] = std::string(Trim(std::string_view(fullName_).substr(0, space)));
                contact_[F::LastName] = fullName_.substr(space + 1);
            }
        }
        return std::move(contact_);
    }

    std::string TakeUid() { return std::move(uid_); }
    void LayOut(CardLayout& layout) const {
        layout.source = source_;
        layout.formattedName = fullNameLine_;
        layout.name = nameLine_;
    }

private:
    // Escapes undone and line breaks made CR LF, in a buffer of the builder's: valid until the next call.
    std::string_view Unescaped(std::string_view escaped) {
        std::string& out = texts_[next_++ % texts_.size()];
        out.clear();
        AppendUnescaped(out, escaped);
        return out;
    }
    std::string_view Text(Property& p) {
        std::string_view text = Unescaped(DecodedValue(p));
        if (p.name == "TEL" && p.valueType == "uri" && IStartsWith(text, "tel:"))
            text.remove_prefix(4);
        return text;
    }

    // Sets a field that is still empty to the property's text, unescaped right into it; a second value of a
    // kind is counted as left out.
    void SetFirstText(F field, Property& p) {
        const std::string_view escaped = DecodedValue(p);
        if (escaped.empty())
            return;
        if (std::string& text = contact_[field]; text.empty()) {
            AppendUnescaped(text, escaped);
            source_[std::size_t(field)] = line_;
        } else
            report_.Ignore(p.name);
    }

    // Sets a field that is still empty; a second value of a kind is counted as left out.
    void SetFirst(F field, std::string_view value, std::string_view name = {}) {
        if (value.empty())
            return;
        if (contact_[field].empty()) {
            contact_[field].assign(value);
            source_[std::size_t(field)] = line_;
        } else if (!name.empty())
            report_.Ignore(std::string(name));
    }

    void AddTelephone(Property& p) {
        const std::string_view number = Text(p);
        if (number.empty())
            return;
        F field = F::Phone;
        if (Has(p, Fax))
            field = F::Fax;
        else if (Has(p, Pager))
            field = F::Paget;
        else if (Has(p, Direct) || Has(p, Cell))
            field = F::DirectPhone;
        else if (!contact_[F::Phone].empty())
            field = F::DirectPhone; // a second voice number is the nearest thing to a direct line
        SetFirst(field, number, "TEL");
    }

    void AddAddress(Property& p) {
        const bool work = Has(p, Work);
        if (haveAddress_ && (haveWorkAddress_ || !work)) {
            report_.Ignore("ADR");
            return;
        }
        const Components parts(DecodedValue(p));
        // Post office box; extended address; street; locality; region; postal code; country.
        std::string& street = contact_[F::Address];
        street.assign(Unescaped(parts[2]));
        for (std::size_t i : {1u, 0u})
            if (const std::string_view more = Unescaped(parts[i]); !more.empty())
                street.append(street.empty() ? "" : ", ").append(more);
        for (const auto& [field, part] : {std::pair{F::City, 3u}, {F::State, 4u}, {F::Zip, 5u}, {F::Country, 6u}}) {
            contact_[field].clear();
            AppendUnescaped(contact_[field], parts[part]);
        }
        for (F field : {F::Address, F::City, F::State, F::Zip, F::Country})
            source_[std::size_t(field)] = line_;
        haveAddress_ = true;
        haveWorkAddress_ = work;
    }

    ReadReport& report_;
    Contact contact_;
    std::string uid_;
    std::string fullName_;
    std::array<int, kFieldCount> source_;
    int line_ = -1, nameLine_ = -1, fullNameLine_ = -1;
    bool haveAddress_ = false;
    bool haveWorkAddress_ = false;
    // What Unescaped hands out, by turns: a few at a time are in use (the parts of a name).
    Texts& texts_;
    std::size_t next_ = 0;
};

bool StartsWithBom(std::string_view s, std::string_view bom) {
    return s.substr(0, bom.size()) == bom;
}

} // namespace

struct VCardReader::Buffers {
    std::string joined; // a line that goes on over several
    Property property;
    CardBuilder::Texts texts;
};

VCardReader::VCardReader(std::string_view bytes) : buffers_(std::make_unique<Buffers>()) {
    if (StartsWithBom(bytes, "\xFF\xFE") || StartsWithBom(bytes, "\xFE\xFF")) {
        converted_ = platform::Utf8FromUtf16Bytes(bytes.substr(2), bytes[0] == '\xFE');
        text_ = converted_;
    } else {
        text_ = bytes;
        if (StartsWithBom(text_, "\xEF\xBB\xBF"))
            pos_ = 3;
    }
}

VCardReader::~VCardReader() = default;

bool VCardReader::PhysicalLine(std::string_view& line) {
    if (pos_ >= text_.size())
        return false;
    // A line ends at LF, CR LF, or a CR alone.
    const char* start = text_.data() + pos_;
    const std::size_t rest = text_.size() - pos_;
    const void* lf = std::memchr(start, '\n', rest);
    std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text_.data()) : text_.size();
    if (const void* cr = std::memchr(start, '\r', end - pos_))
        end = static_cast<std::size_t>(static_cast<const char*>(cr) - text_.data());
    line = text_.substr(pos_, end - pos_);
    pos_ = end;
    if (pos_ < text_.size() && text_[pos_] == '\r')
        ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n')
        ++pos_;
    ++lineNumber_;
    return true;
}

bool VCardReader::LogicalLine(std::string_view& line, std::size_t& lineNumber) {
    std::string_view physical;
    if (!PhysicalLine(physical))
        return false;
    lineNumber = lineNumber_;
    line = physical.substr(0, kMaxLine);
    // A line that goes on is put together in a buffer; most lines are read where they are.
    std::string& joined = buffers_->joined;
    bool isJoined = false;
    const auto append = [&](std::string_view more) {
        if (!isJoined)
            joined.assign(line);
        isJoined = true;
        if (joined.size() < kMaxLine)
            joined.append(more.substr(0, kMaxLine - joined.size()));
        line = joined;
    };
    for (;;) {
        if (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) {
            PhysicalLine(physical);
            append(physical.substr(1));
            continue;
        }
        // A quoted-printable value of 2.1 goes on after a line that ends in '=' (a soft line break).
        if (!line.empty() && line.back() == '=' && pos_ < text_.size()) {
            const std::string_view head = line.substr(0, ValueStart(line));
            if (Upper(head).find("QUOTED-PRINTABLE") != std::string::npos) {
                if (isJoined)
                    joined.pop_back();
                line.remove_suffix(1);
                PhysicalLine(physical);
                append(physical);
                continue;
            }
        }
        return true;
    }
}

std::optional<Contact> VCardReader::Next(CardLayout* layout) {
    std::string_view line;
    std::size_t number = 0;
    bool strayReported = false;
    Property& property = buffers_->property;
    uid_.clear();
    for (;;) {
        // Outside a card: blank lines pass, anything else is reported once per run of such lines.
        std::size_t lineStart = pos_;
        if (!LogicalLine(line, number))
            return std::nullopt;
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty())
            continue;
        if (!IEquals(trimmed, "BEGIN:VCARD")) {
            if (!strayReported)
                report_.Refuse(number, "text that is no part of a vCard (BEGIN:VCARD expected)");
            strayReported = true;
            continue;
        }
        strayReported = false;
        const std::size_t begin = number;
        CardBuilder card(report_, buffers_->texts);
        if (layout) {
            layout->lines.clear();
            layout->lines.push_back({lineStart, pos_, {}, {}, false});
        }
        bool ended = false;
        std::size_t resume = pos_, resumeLine = lineNumber_;
        for (;;) {
            lineStart = pos_;
            if (!LogicalLine(line, number))
                break;
            const std::string_view content = Trim(line);
            if (IEquals(content, "END:VCARD")) {
                if (layout)
                    layout->lines.push_back({lineStart, pos_, {}, {}, false});
                ended = true;
                break;
            }
            if (IEquals(content, "BEGIN:VCARD")) {
                // The card before never ended: read this line again as the start of the next one.
                pos_ = resume;
                lineNumber_ = resumeLine;
                break;
            }
            resume = pos_;
            resumeLine = lineNumber_;
            if (content.empty())
                continue;
            if (ParseLine(line, property)) {
                const int index = layout ? static_cast<int>(layout->lines.size()) : -1;
                card.Add(property, index);
                if (layout)
                    layout->lines.push_back({lineStart, pos_, HeadWithoutEncoding(line),
                                             std::string(DecodedValue(property)),
                                             property.name == "TEL" && property.valueType == "uri" &&
                                                 IStartsWith(property.value, "tel:")});
            } else
                report_.Ignore("(lines that are no property)");
        }
        if (!ended) {
            report_.Refuse(begin, "a card that has no END:VCARD");
            continue;
        }
        Contact contact = card.Finish();
        if (contact.Empty() && !layout) {
            report_.Refuse(begin, "a card without any field the directory keeps");
            continue;
        }
        ++report_.contacts;
        uid_ = card.TakeUid();
        if (layout)
            card.LayOut(*layout);
        return contact;
    }
}

bool LooksLikeVCard(std::string_view bytes) {
    const std::string_view head = bytes.substr(0, 256);
    std::string text;
    if (StartsWithBom(head, "\xFF\xFE") || StartsWithBom(head, "\xFE\xFF"))
        text = platform::Utf8FromUtf16Bytes(head.substr(2), head[0] == '\xFE');
    else
        text = StartsWithBom(head, "\xEF\xBB\xBF") ? head.substr(3) : head;
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    return start != std::string::npos && IStartsWith(std::string_view(text).substr(start), "BEGIN:VCARD");
}

} // namespace exchange
