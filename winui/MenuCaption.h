#pragma once
#include <string>
#include <string_view>

namespace winui {

// A menu caption takes '&' as the mark of its access key. This is the caption that shows text as
// written, '&' and all: a card's web address with "?a=1&b=2" in it, say. Pure text, so that the
// portable code that composes captions can use it too.
inline std::string LiteralCaption(std::string_view text) {
    std::string caption;
    for (char c : text) {
        caption += c;
        if (c == '&')
            caption += '&';
    }
    return caption;
}

} // namespace winui
