#pragma once
#include "tests/support/WhenShown.h"
#include "viewer/FrmViewer.h"
#include <string>

// The card's popup menu as a user meets it, for the card window tests.

// The caption of an item as the popup shows it: read from a fresh HMENU built from the items.
inline std::string ShownCaption(TFrm_Visit& form, winui::MenuItem& item) {
    winui::UniqueMenu menu = form.PopupMenu1.Build(false);
    char text[256] = {};
    if (!GetMenuStringA(menu.Get(), item.Id(), text, sizeof text, MF_BYCOMMAND))
        return "(not in the menu)";
    return text;
}

// The real popup, opened over the picture as a right click opens it, and the item `downs` places
// down chosen with the keyboard (1 is the first item): the keys wait in the queue for the menu's loop.
// False when the menu had to be ended.
inline bool ChooseFromPopup(TFrm_Visit& form, int downs) {
    for (int i = 0; i < downs; ++i)
        PostMessageA(form.Handle(), WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(form.Handle(), WM_KEYDOWN, VK_RETURN, 0);
    const user::HangGuard guard(EndMenu);
    POINT at{50, 50};
    ClientToScreen(form.Image1.Handle(), &at);
    SendMessageA(form.Image1.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(form.Image1.Handle()),
                 MAKELPARAM(at.x, at.y));
    return !guard.Fired();
}
