#pragma once
#include "winui/Control.h"

namespace winui {

// The system's progress bar, from 0 to a range.
class ProgressBar : public Control {
public:
    struct Args {
        Bounds bounds{};
        int range = 100;
    };
    ProgressBar(Control& parent, const Args& args);

    void SetPosition(int position);
};

} // namespace winui
