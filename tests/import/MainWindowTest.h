#pragma once
#include "DropFiles.h"
#include "RecordingSeam.h"
#include "directory/shell/FRm_test.h"
#include "winui/Application.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

// The main window over an empty table (no Data.dat beside the test), with the seam recording.
class MainWindowTest : public testing::Test {
public:
    // A file built beside the test, by its Windows path.
    static std::string Fixture(const std::string& name) {
        return winui::app().ExeFolder() + "fixtures\\" + name;
    }

protected:
    void SetUp() override {
        DeleteFileA(TForm1::TablePath().c_str());
        form = std::make_unique<TForm1>();
        form->Show();
        seam.Clear();
    }
    void TearDown() override { form.reset(); }

    dataset::DataSet& Table() { return ContactData->DataSet(); }
    std::string Value(const char* field) { return Table().FieldByName(field).Text(); }
    // A posted record with these field texts.
    void AddContact(std::initializer_list<std::pair<const char*, const char*>> values) {
        Table().Append();
        for (const auto& [field, text] : values)
            Table().FieldByName(field).SetText(text);
        Table().Post();
    }
    LRESULT Drop(const std::vector<std::string>& paths) { return SendDrop(form->Handle(), paths); }
    void Command(const winui::MenuItem* item) { SendMessageA(form->Handle(), WM_COMMAND, item->Id(), 0); }

    winui::RecordingSeam seam;
    std::unique_ptr<TForm1> form;
};
