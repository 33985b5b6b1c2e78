/*
 * Shows the search window at the main window's lower left corner.
 */
#include "directory/shell/FRm_test.h"

// Bottom edges align: main top 100, heights 600 and 200 give 500.
POINT TForm1::SearchWindowPlace(const winui::Form& main, const winui::Form& search) {
    return {main.Left(), main.Top() + main.Height() - search.Height()};
}

void TForm1::Search1Click() {
    if (!searchWindow_)
        return;
    POINT at = SearchWindowPlace(*this, *searchWindow_);
    searchWindow_->SetPosition(at.x, at.y);
    searchWindow_->Show();
}
