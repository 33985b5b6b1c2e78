#pragma once
#include "winui/Handle.h"

// The pictures of the search window's buttons: two images side by side, normal and disabled, 16 by 16 at
// 96 dpi and drawn at the size of a resolution, on a background of the colour of their bottom-left pixel,
// which the buttons leave out.
enum class SearchGlyph { Reset, Find, DeleteCriteria, AddCriteria };

winui::UniqueBitmap MakeSearchGlyph(SearchGlyph glyph, int dpi);
