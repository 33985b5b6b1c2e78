#pragma once
#include "winui/Label.h"

namespace winui {

// A label that acts as a link: the hand cursor over it, as a web page shows a link, and a Tab stop that
// shows the focus round its text and opens with Enter or Space, as a link in a dialog does.
class LinkLabel : public Label {
public:
    LinkLabel(Control& parent, const Args& args);

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

} // namespace winui
