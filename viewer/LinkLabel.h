#pragma once
#include "winui/Label.h"

namespace viewer {

// A label that acts as a link: the hand cursor over it, as a web page shows a link.
class LinkLabel : public winui::Label {
public:
    using winui::Label::Label;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

} // namespace viewer
