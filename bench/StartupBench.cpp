// Time from start to the main window shown over 0, 100,000 and 1,000,000 contacts, of a sort switch by a
// grid title click at 1,000,000, and of every key, click and letter that moves the grid's selection there.
// Runs under Wine: writes Data.dat beside itself, then starts the main window as the program does and paints
// it. Keys, clicks and letters go in as the user's input does (SendInput), each timed until the window has
// handled it and painted.
#include "WineBench.h"
#include "directory/shell/FRm_test.h"
#include "winui/Application.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <string>

namespace {

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void paint(winui::Form& form) {
    RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    winui::app().ProcessMessages();
}

// Handles what is queued, then paints what it changed. Timer messages, the work put off until the program is
// idle, are left for `idle`.
void settle(winui::Form& form) {
    constexpr UINT kAllButTimers = QS_INPUT | QS_POSTMESSAGE | QS_PAINT | QS_SENDMESSAGE;
    do
        winui::app().ProcessInputAndPaint();
    while (GetQueueStatus(kAllButTimers) != 0);
    UpdateWindow(form.Handle());
    RedrawWindow(form.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// Handles everything, timers too, until the detail editors have followed the current record.
void idle(TForm1& form) {
    while (form.DataSource1.MovePending()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        winui::app().ProcessMessages();
    }
}

void sendKey(WORD key) {
    INPUT in[2]{};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = key;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
}

INPUT mouseAt(POINT at, DWORD flags) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = (at.x * 65535 + w / 2) / (w - 1);
    in.mi.dy = (at.y * 65535 + h / 2) / (h - 1);
    in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    return in;
}

// Puts the pointer on a point of the screen and waits until the system has it there: Wine hears of a move
// from X later, and a press sent with it may land where the pointer was before.
void movePointer(POINT at) {
    for (int tries = 0; tries < 50; ++tries) {
        INPUT in = mouseAt(at, MOUSEEVENTF_MOVE);
        SendInput(1, &in, sizeof(INPUT));
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        winui::app().ProcessMessages();
        POINT now{};
        GetCursorPos(&now);
        if (now.x == at.x && now.y == at.y)
            return;
    }
}

// A left click where the pointer is.
void sendClick(POINT at) {
    INPUT in[2] = {mouseAt(at, MOUSEEVENTF_LEFTDOWN), mouseAt(at, MOUSEEVENTF_LEFTUP)};
    SendInput(2, in, sizeof(INPUT));
}

// The screen point in the middle of the first cell of a row in view, `below` rows under the top one.
POINT rowPoint(const winui::ListGrid& grid, int below) {
    RECT r{};
    r.left = LVIR_BOUNDS;
    SendMessageA(grid.Handle(), LVM_GETITEMRECT, static_cast<WPARAM>(grid.TopRow() + below),
                 reinterpret_cast<LPARAM>(&r));
    POINT at{r.left + 20, (r.top + r.bottom) / 2};
    ClientToScreen(grid.Handle(), &at);
    return at;
}

// Keys, clicks and letters in the grid at a million contacts; the goal is under 100 ms each, from the input
// to the grid painted. The detail editors follow once the input is handled: that time is shown beside it.
void gridInput(TForm1& form) {
    winui::ListGrid& grid = form.DBGrid1;
    SetForegroundWindow(form.Handle());
    grid.SetFocus();
    settle(form);
    struct Step {
        const char* name;
        WORD key;  // 0 for a click
        int below; // for a click: the row under the top one
    };
    const Step steps[] = {
        {"Shift", VK_SHIFT, 0}, // moves nothing: what the input's road itself costs
        {"Down", VK_DOWN, 0},       {"Down", VK_DOWN, 0},       {"Up", VK_UP, 0},
        {"Page Down", VK_NEXT, 0},  {"Page Down", VK_NEXT, 0},  {"Page Up", VK_PRIOR, 0},
        {"End", VK_END, 0},         {"Up", VK_UP, 0},           {"Home", VK_HOME, 0},
        {"click", 0, 5},            {"click", 0, 9},            {"letter t", 'T', 0},
        {"letter h", 'H', 0},       {"letter o", 'O', 0},       {"letter m", 'M', 0},
        {"letter p", 'P', 0},       {"Down", VK_DOWN, 0},
    };
    double worst = 0, worstFollowed = 0;
    for (const Step& step : steps) {
        const POINT at = step.key ? POINT{} : rowPoint(grid, step.below);
        if (!step.key)
            movePointer(at);
        const auto start = std::chrono::steady_clock::now();
        if (step.key)
            sendKey(step.key);
        else
            sendClick(at);
        settle(form);
        const double ms = msSince(start);
        idle(form);
        const double followed = msSince(start);
        worst = std::max(worst, ms);
        worstFollowed = std::max(worstFollowed, followed);
        const int row = ContactData->DataSet().CurrentRow();
        const std::string shown = form.DBEdt_LastName->Text();
        std::printf("grid at %d contacts, %-10s %8.1f ms, editors following %8.1f ms (row %d: %s%s)\n",
                    ContactData->DataSet().RecordCount(), step.name, ms, followed, row,
                    ContactData->DataSet().RowText(row, 0).c_str(),
                    shown == ContactData->DataSet().RowText(row, 0) ? "" : ", NOT IN THE EDITOR");
    }
    std::printf("grid: slowest until the editors follow too %.1f ms\n", worstFollowed);
    std::printf("grid keys, clicks and letters: slowest %.1f ms (goal under 100 ms: %s)\n", worst,
                worst < 100 ? "met" : "not met");
}

// The quick search typed a key at a time, as a user types a surname and a first name and takes a letter back;
// each key timed from its input to the search made and the grid painted. The goal is 100 ms at 100,000 contacts
// and 200 ms at 1,000,000. `whileFolding`: typed at once after the start, while the texts are still being
// folded in idle time; else after the folding is done.
void quickSearch(TForm1& form, int contacts, bool whileFolding) {
    dataset::DataSet& table = ContactData->DataSet();
    if (!whileFolding) {
        const auto start = std::chrono::steady_clock::now();
        while (table.PrepareQuickSearch(1000)) {
        }
        std::printf("quick search: the rest of the folding, at once: %.1f ms\n", msSince(start));
    }
    SetForegroundWindow(form.Handle());
    form.edt_quickSearch.SetFocus();
    settle(form);
    struct Step {
        const char* name;
        WORD key;
    };
    const Step steps[] = {{"s", 'S'}, {"sm", 'M'}, {"smi", 'I'}, {"smit", 'T'}, {"smith", 'H'}, {"smith ", VK_SPACE},
                          {"smith l", 'L'}, {"smith li", 'I'}, {"smith l", VK_BACK}, {"smith ", VK_BACK},
                          {"", VK_ESCAPE}};
    double worst = 0;
    for (const Step& step : steps) {
        const auto start = std::chrono::steady_clock::now();
        sendKey(step.key);
        // Timers too: the search runs once no key is queued.
        while (form.edt_quickSearch.Text() != step.name || table.QuickSearchText() != step.name) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            winui::app().ProcessMessages();
        }
        settle(form);
        const double ms = msSince(start);
        worst = std::max(worst, ms);
        std::printf("quick search at %d contacts%s, '%s': %8.1f ms (%d rows)\n", contacts,
                    whileFolding ? ", folding behind" : "", step.name, ms, table.RecordCount());
    }
    std::printf("quick search at %d contacts%s: slowest key %.1f ms (goal %d ms: %s)\n", contacts,
                whileFolding ? ", folding behind" : "", worst, contacts > 100'000 ? 200 : 100,
                worst <= (contacts > 100'000 ? 200 : 100) ? "met" : "not met");
}

} // namespace

// Contact counts on the command line, 0, 100,000 and 1,000,000 without.
int main(int argc, char** argv) {
    const std::vector<int> counts = ContactCounts(argc, argv, {0, 100'000, 1'000'000});
    QuietSeam quiet;
    winui::installSeam(&quiet);
    winui::app().Initialize();
    for (int contacts : counts) {
        WriteGeneratedTable(contacts);
        auto start = std::chrono::steady_clock::now();
        TForm1 form;
        winui::app().SetMainForm(&form);
        form.Show();
        paint(form);
        std::printf("start to main window shown, %7d contacts: %8.1f ms (%d rows)\n", contacts,
                    msSince(start), form.DBGrid1.RowCount());
        if (contacts >= 100'000) {
            quickSearch(form, contacts, true);
            quickSearch(form, contacts, false);
        }
        if (contacts == 1'000'000) {
            // The table's own part of a switch, with the grid and editors let go of it.
            form.DataSource1.SetDataSet(nullptr);
            for (const char* field : {"Company", "Company"}) {
                start = std::chrono::steady_clock::now();
                ContactData->ToggleSort(field);
                std::printf("table alone: switch to %-12s at %d contacts: %8.1f ms\n",
                            ContactData->DataSet().IndexName().c_str(), contacts, msSince(start));
            }
            form.DataSource1.SetDataSet(&ContactData->DataSet());
            paint(form);
            for (const char* field : {"LastName", "City", "City"}) {
                start = std::chrono::steady_clock::now();
                form.DBGrid1TitleClick(field);
                paint(form);
                std::printf("sort switch to %-12s at %d contacts: %8.1f ms (row 0: %s)\n",
                            ContactData->DataSet().IndexName().c_str(), contacts, msSince(start),
                            ContactData->DataSet().RowText(0, 0).c_str());
            }
            form.DBGrid1TitleClick("LastName");
            paint(form);
            gridInput(form);
        }
        winui::app().SetMainForm(nullptr);
    }
    DeleteFileA(TForm1::TablePath().c_str());
    winui::installSeam(nullptr);
    return 0;
}
