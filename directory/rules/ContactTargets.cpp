#include "directory/rules/ContactTargets.h"
#include "dataset/CaseFold.h"
#include <cctype>

namespace {

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

// Blanks, controls, bytes beyond ASCII and the characters that no address may hold unescaped; a
// quote among them would otherwise end the argument the shell hands to the browser or mail program.
bool NeverInAddress(char c) {
    unsigned char byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte >= 0x7F || std::string_view("\"<>\\^`{|}").find(c) != std::string_view::npos;
}

// The texts are UTF-8, so characters beyond ASCII are encoded as their UTF-8 bytes, as URIs and mailto
// addresses carry them and as the programs that open them read them.
std::string PercentEncode(std::string_view text, std::string_view alsoEncoded) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string result;
    for (char c : text) {
        if (NeverInAddress(c) || alsoEncoded.find(c) != std::string_view::npos) {
            unsigned char byte = static_cast<unsigned char>(c);
            result += '%';
            result += kHex[byte >> 4];
            result += kHex[byte & 0x0F];
        } else {
            result += c;
        }
    }
    return result;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The scheme of an address: a letter, then letters, digits, '+', '-' or '.', up to a colon.
std::string_view SchemeOf(std::string_view text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front())))
        return {};
    std::size_t i = 1;
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '+' ||
                               text[i] == '-' || text[i] == '.'))
        ++i;
    return i < text.size() && text[i] == ':' ? text.substr(0, i) : std::string_view{};
}

// "example.com:8080/..." reads like a scheme but is a host with a port.
bool IsPortAfterColon(std::string_view rest) {
    std::size_t digits = 0;
    while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits])))
        ++digits;
    return digits > 0 &&
           (digits == rest.size() || std::string_view("/?#").find(rest[digits]) != std::string_view::npos);
}

} // namespace

std::optional<std::string> WebAddressToOpen(std::string_view homePage) {
    std::string_view text = Trimmed(homePage);
    if (text.empty())
        return std::nullopt;
    std::string_view scheme = SchemeOf(text);
    if (!scheme.empty()) {
        if (dataset::SameName(scheme, "http") || dataset::SameName(scheme, "https"))
            return PercentEncode(text, {});
        if (scheme.size() == 1 || !IsPortAfterColon(text.substr(scheme.size() + 1)))
            return std::nullopt;
    }
    if (text.front() == '/' || text.find('\\') != std::string_view::npos)
        return std::nullopt;
    return "http://" + PercentEncode(text, {});
}

std::string MailtoTarget(std::string_view address) {
    return "mailto:" + PercentEncode(address, "?&#%");
}
