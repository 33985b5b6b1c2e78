/*
 * Walks vCard text line by line up to the first END: line and returns the value of the first UID
 * property it meets, joined with its continuation lines. Names are compared in upper case and
 * parameters are skipped, so "uid:7", "UID;VALUE=text:7" and "item1.UID:7" all give "7".
 */
#include "directory/sync/CardUid.h"
#include "directory/exchange/TextValues.h"

namespace carddav {

std::string UidOfCard(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // On a last line without a line break this goes one past the text's size, which ends both
        // loops.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (exchange::Upper(line.substr(0, 4)) == "END:")
            break;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string name = exchange::Upper(line.substr(0, line.find_first_of(";:")));
        if (name != "UID" && !name.ends_with(".UID")) // a group may come first
            continue;
        // The cut is at the first colon only: "UID:urn:uuid:1" gives "urn:uuid:1".
        std::string uid(line.substr(colon + 1));
        // Continuation lines start with a blank, which is not part of the value.
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) {
            end = text.find('\n', pos);
            if (end == std::string_view::npos)
                end = text.size();
            std::string_view more = text.substr(pos + 1, end - pos - 1);
            if (!more.empty() && more.back() == '\r')
                more.remove_suffix(1);
            uid += more;
            pos = end + 1;
        }
        return uid;
    }
    return {};
}

} // namespace carddav
