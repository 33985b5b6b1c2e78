#pragma once
#include "winui/Form.h"
#include <string>
#include <vector>

// A window walked from the keyboard with real input, as a user without a mouse goes through it. Each finding
// names the control or caption: empty lists mean the window works from the keyboard.
namespace keyboard {

// Tab pressed until the focus has gone round: the controls that take input (edit and combo boxes, buttons,
// lists, tab controls, flat buttons, links; of radio buttons the chosen one, the arrows reaching the rest; a tab
// control that holds its pages is gone into, as dialogs do) that are shown and enabled and that Tab never
// reached.
std::vector<std::string> NotReachedByTab(HWND window);

// Every access key of the form (the '&' letters of its shown labels, buttons, check boxes, pages and flat
// buttons, hidden flat buttons too, and of its menu bar's titles) pressed with Alt: those that did not reach
// their control. A label's reaches the control after it, a page's shows the page, a menu title's opens its
// menu or runs it, a button's presses it; what the buttons and menu commands do is left undone.
std::vector<std::string> DeadAccessKeys(winui::Form& form);

// The letters that two captions of the form share, shown or not, with the two captions.
std::vector<std::string> SharedAccessKeys(winui::Form& form);
// The same within each list of items of the menu: its own and each sub-menu's.
std::vector<std::string> SharedMenuKeys(const winui::Menu& menu);

} // namespace keyboard
