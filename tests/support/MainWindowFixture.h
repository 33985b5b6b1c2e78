#pragma once
#include "RecordingSeam.h"
#include "directory/shell/FRm_test.h"
#include "tests/support/DropFiles.h"
#include "winui/Application.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A main window started as the program starts it, over Data.dat in the test's folder, with the
// recording seam in place of boxes, shell and help. Data.dat and kept-aside copies are removed
// before and after each test, and so is the window's place that a close remembers for the user.
class MainWindowTest : public ::testing::Test {
public:
    // A file built beside the test, by its Windows path.
    static std::string Fixture(const std::string& name);

protected:
    static void SetUpTestSuite() { winui::app().Initialize(); }
    MainWindowTest() {
        RemoveTableFiles();
        ForgetWindowPlace();
    }
    ~MainWindowTest() override {
        form.reset();
        RemoveTableFiles();
        ForgetWindowPlace();
    }

    TForm1& Start();
    // Closes and destroys the window, then starts it anew.
    TForm1& Restart();
    static void RemoveTableFiles();
    static void ForgetWindowPlace();
    static std::string ReadFile(const std::string& path);
    static void WriteFile(const std::string& path, const std::string& bytes);

    dataset::DataSet& Table() { return ContactData->DataSet(); }
    std::string Value(const char* field) { return Table().FieldByName(field).Text(); }
    // A record with these field texts, posted straight into the table.
    void PostContact(std::initializer_list<std::pair<const char*, const char*>> values);
    // A contact added through the window: Add a contact, type the names, Validate.
    void AddContact(const std::string& lastName, const std::string& firstName);

    void Type(winui::Control& control, const std::string& text);
    void Click(winui::Control& control);
    // The command, and what it started on a worker thread (a sync, an import, an export) run to its end.
    void Command(const winui::MenuItem& item);
    // Handles messages until no work runs on a worker thread any more (a failure after user::kHangMs).
    static void WaitForWork();
    // Real key strokes through the system's input queue, as a user's keyboard sends them: the keys are
    // pressed in order and released in reverse, then the window handles what came.
    void PressKeys(std::initializer_list<WORD> keys);
    // The drop, and what it started run to its end.
    LRESULT Drop(const std::vector<std::string>& paths) {
        const LRESULT result = SendDrop(form->Handle(), paths);
        WaitForWork();
        return result;
    }
    std::string GridText(int row, int column);
    void ClickTitle(int column);

    winui::RecordingSeam seam;
    std::unique_ptr<TForm1> form;
};

// The same, with the window already started and nothing recorded yet when a case begins.
class StartedMainWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        Start();
        seam.Clear();
    }
};
