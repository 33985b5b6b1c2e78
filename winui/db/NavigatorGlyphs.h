#pragma once
#include "winui/Handle.h"

namespace winui::db {

enum class NavButton { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
constexpr int kNavButtonCount = 10;

// The glyph of a navigator button, drawn here at a resolution: two images side by side, enabled and disabled,
// on a background whose colour the button treats as transparent.
UniqueBitmap NavigatorGlyph(NavButton button, int dpi);

} // namespace winui::db
