/*
 * Names a resource type through a table indexed by the enum's value, so the order of kTexts must
 * follow TResourceType.
 */
#include "directory/cards/rxtypes.h"
#include <array>

namespace {

constexpr std::array<std::string_view, kLastStandardType + 1> kTexts = {
    "Unknown0", "CursorEntry",  "Bitmap", "IconEntry",    "Menu",      "Dialog",    "String",
    "FontDir",  "Font",         "Accelerators", "RCData", "MessageTable", "Cursor", "Unknown13",
    "Icon",     "Unknown15",    "Version"};

} // namespace

std::string_view ResourceTypeText(TResourceType type) {
    const auto index = static_cast<std::size_t>(type);
    // The type can hold values up to 255, but the table ends at 16.
    return index < kTexts.size() ? kTexts[index] : std::string_view{};
}
