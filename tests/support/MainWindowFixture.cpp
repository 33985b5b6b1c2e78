/*
 * Drives a real main window from test code: by messages sent to its controls, by key strokes
 * through the system's input queue, or by records written to the table behind it. Start has to
 * come first, since it fills `form`, which commands, grid reads and title clicks go through. The
 * file and registry helpers use no window, so the fixture can call them before one exists and
 * after it is gone.
 */
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ListViewText.h"
#include "tests/support/UserInput.h"
#include <fstream>
#include <sstream>

using namespace winui;

std::string MainWindowTest::Fixture(const std::string& name) {
    return app().ExeFolder() + "fixtures\\" + name;
}

TForm1& MainWindowTest::Start() {
    form = std::make_unique<TForm1>();
    app().SetMainForm(form.get());
    form->Show();
    // PressKeys names no window: its strokes go to whichever has the keyboard, so the form is
    // brought to the front here.
    SetForegroundWindow(form->Handle());
    app().ProcessMessages();
    return *form;
}

TForm1& MainWindowTest::Restart() {
    // Destroyed before Start, because the assignment there builds the new form first and only then
    // drops the old one, so the two would overlap.
    form.reset();
    return Start();
}

void MainWindowTest::RemoveTableFiles() {
    const std::string table = TForm1::TablePath();
    DeleteFileA(table.c_str());
    for (const char* suffix : {".damaged", ".damaged2", ".other-copy", ".other-copy2", ".backup1", ".backup2",
                               ".backup3", ".backup4", ".backup5"})
        DeleteFileA((table + suffix).c_str());
}

void MainWindowTest::ForgetWindowPlace() {
    RegDeleteKeyValueA(HKEY_CURRENT_USER, "Software\\ZezadodezeVantoro\\VantoroDir", "MainWindow");
}

std::string MainWindowTest::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void MainWindowTest::WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void MainWindowTest::Type(Control& control, const std::string& text) {
    control.SetFocus();
    // Through unsigned char, since a char above 0x7F is negative and would be widened with its
    // sign: 0xE9 must not arrive as 0xFFFFFFE9.
    for (char c : text)
        SendMessageA(control.Handle(), WM_CHAR, static_cast<unsigned char>(c), 1);
}

void MainWindowTest::Click(Control& control) {
    SendMessageA(control.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageA(control.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}

void MainWindowTest::Command(const MenuItem& item) {
    SendMessageA(form->Handle(), WM_COMMAND, item.Id(), 0);
    WaitForWork();
}

void MainWindowTest::WaitForWork() {
    EXPECT_TRUE(user::SettleUntil([] { return winui::RunningWork() == nullptr; })) << "the work did not end";
}

void MainWindowTest::PressKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> strokes;
    const auto stroke = [&](WORD key, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = flags;
        strokes.push_back(input);
    };
    for (WORD key : keys)
        stroke(key, 0);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
        stroke(*key, KEYEVENTF_KEYUP);
    // For Ctrl and S the list is Ctrl down, S down, S up, Ctrl up, handed over in one call so that
    // no other input falls between.
    SendInput(static_cast<UINT>(strokes.size()), strokes.data(), sizeof(INPUT));
    app().ProcessMessages();
}

void MainWindowTest::PostContact(std::initializer_list<std::pair<const char*, const char*>> values) {
    Table().Append();
    for (const auto& [field, text] : values)
        Table().FieldByName(field).SetText(text);
    Table().Post();
}

void MainWindowTest::AddContact(const std::string& lastName, const std::string& firstName) {
    Click(form->SpeedButton3);
    Type(*form->DBEdt_LastName, lastName);
    Type(*form->DBEdt_FirstName, firstName);
    Click(form->DBNavigator1.Button(db::NavButton::Post));
}

std::string MainWindowTest::GridText(int row, int column) {
    return ListViewText(form->DBGrid1.Handle(), row, column);
}

void MainWindowTest::ClickTitle(int column) {
    form->PageControl1.SetActivePage(form->tab_List); // the grid is on its page
    user::Settle();
    HWND header = reinterpret_cast<HWND>(SendMessageA(form->DBGrid1.Handle(), LVM_GETHEADER, 0, 0));
    RECT r{};
    SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&r));
    // Bring the column into view first, as the user scrolls to it; the header moves with the scroll.
    const int scrolled = GetScrollPos(form->DBGrid1.Handle(), SB_HORZ);
    // With the column at 500 and the grid scrolled by 120, this moves 380 pixels on; a column left
    // of the view gives a negative distance and scrolls back.
    SendMessageA(form->DBGrid1.Handle(), LVM_SCROLL, static_cast<WPARAM>(r.left - scrolled), 0);
    user::Settle();
    SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&r));
    // Each click lands away from the one before, so two in a row are two clicks, never a double click.
    static bool nearLeft = false;
    // Kept across tests: the first click lands 10 pixels into the column, the next 40, so a column
    // must be wider than 40 for both to hit its title.
    nearLeft = !nearLeft;
    user::Click(header, r.left + (nearLeft ? 10 : 40), (r.top + r.bottom) / 2);
}
