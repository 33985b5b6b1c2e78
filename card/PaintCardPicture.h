#pragma once
#include "card/PictureDecoder.h"

namespace cardfile {

// Paints a card picture's run table onto a canvas (anything with SetPixel(x, y, colour) and Changed()) as
// the card program paints its picture, one pixel write per pixel, and has the canvas shown afresh. The
// directory's card maker paints its preview so.
template <class Canvas> void PaintCardPicture(Canvas& canvas, std::span<const std::int32_t> table) {
    paintCardPicture(table, [&canvas](int x, int y, std::uint32_t colour) { canvas.SetPixel(x, y, colour); });
    canvas.Changed();
}

} // namespace cardfile
