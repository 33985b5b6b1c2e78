#include "winui/ProgressBar.h"
#include <commctrl.h>

namespace winui {

ProgressBar::ProgressBar(Control& parent, const Args& args) {
    CreateHandle(&parent, PROGRESS_CLASSA, "", WS_VISIBLE, 0, args.bounds, false);
    SendMessageW(Handle(), PBM_SETRANGE32, 0, args.range);
}

void ProgressBar::SetPosition(int position) {
    SendMessageW(Handle(), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

} // namespace winui
