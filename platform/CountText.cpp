/*
 * Builds the grouped text in one pass over the decimal digits.
 */
#include "platform/CountText.h"

namespace platform {

std::string GroupedCount(std::size_t count) {
    const std::string digits = std::to_string(count);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Without i > 0, 123456 would start with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

} // namespace platform
