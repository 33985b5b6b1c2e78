#pragma once
#include "RecordingSeam.h"
#include "directory/shell/FRm_test.h"
#include "winui/Application.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <memory>

// A main window started as the program starts it, over Data.dat in the test's folder, with the
// recording seam in place of boxes, shell and help. Data.dat and kept-aside copies are removed
// before and after each test.
class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { winui::app().Initialize(); }
    MainWindowTest() { RemoveTableFiles(); }
    ~MainWindowTest() override {
        form.reset();
        RemoveTableFiles();
    }

    TForm1& Start();
    // Closes and destroys the window, then starts it anew.
    TForm1& Restart();
    static void RemoveTableFiles();
    static std::string ReadFile(const std::string& path);
    static void WriteFile(const std::string& path, const std::string& bytes);

    // A contact added through the window: Add a contact, type the names, Validate.
    void AddContact(const std::string& lastName, const std::string& firstName);
    void Type(winui::Control& control, const std::string& text);
    void Click(winui::Control& control);
    void Command(const winui::MenuItem& item);
    std::string GridText(int row, int column);
    void ClickTitle(int column);

    winui::RecordingSeam seam;
    std::unique_ptr<TForm1> form;
};
