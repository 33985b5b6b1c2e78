#include "contact/FileNames.h"
#include <cstdio>

namespace exchange {
namespace {

bool forbidden(unsigned char c) {
    return c < 0x20 || c == 0x7F ||
           std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
}

} // namespace

std::string FileNameOf(std::string_view text) {
    std::string name;
    for (char c : text) {
        const char kept = forbidden(static_cast<unsigned char>(c)) ? ' ' : c;
        if (kept == ' ' && (name.empty() || name.back() == ' '))
            continue;
        name += kept;
    }
    // Windows drops a name's trailing dots and blanks itself, and a leading dot hides nothing there but reads
    // as an extension alone.
    const std::size_t first = name.find_first_not_of(". ");
    if (first == std::string::npos)
        return {};
    name.erase(0, first);
    name.erase(name.find_last_not_of(". ") + 1);
    return name;
}

std::string ContactFileName(std::string_view firstName, std::string_view lastName, std::string_view company) {
    std::string name = FileNameOf(std::string(firstName) + " " + std::string(lastName));
    if (name.empty())
        name = FileNameOf(company);
    return name.empty() ? "contact" : name;
}

std::string ExportFileName(int year, int month, int day) {
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
    return std::string("contacts ") + date;
}

} // namespace exchange
