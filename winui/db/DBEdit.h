#pragma once
#include "winui/Edit.h"
#include "winui/db/DataSource.h"

namespace winui::db {

// An editor of one field of the current record, of one line or of several (Enter makes a new line there,
// the field's line breaks show as such, and Tab, Escape and Ctrl+Enter stay the window's). Every change of its
// text by the user (typing, undo, cut, paste, delete, from the keyboard or a menu) first puts the record into
// editing; the text goes into the field when the editor loses the focus and when the dataset ends
// or posts the record. A text the field refuses shows the field's error, and the focus stays in
// the editor (OnExit does not run then), which is not hidden while it holds the text.
class DBEdit : public Edit, private DataLink {
public:
    struct Args {
        Bounds bounds{};
        Align align = Align::None;
        std::string dataField{};
        bool multiLine = false;
        std::string hint{};
        bool showHint = true;
        bool visible = true;
        bool enabled = true;
    };
    DBEdit(Control& parent, DataSource& source, const Args& args);
    ~DBEdit() override;

    const std::string& DataField() const { return dataField_; }
    // The field shown, or nullptr without an open dataset or with an unknown field name.
    dataset::Field* GetField() const;
    // Changes the text as typing does: the record goes into editing and the text is written later.
    void SetEditText(const std::string& text);
    // Writes a changed text into the field now; raises when the field refuses it.
    void UpdateField();
    // Writes a changed text now; false, with the field's error shown, when the field refuses it.
    bool AcceptInput() override;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool OnReflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void DoExit() override;

private:
    void ActiveChanged() override;
    void RecordMoved() override { ShowField(); }
    void RecordChanged(const dataset::Field* field) override;
    void StateChanged() override { ShowField(); }
    void DataSetChanged() override { ShowField(); }
    void UpdateRecord() override { UpdateField(); }

    // The field's text as the editor shows it: a multi-line editor breaks lines at CR LF only.
    std::string Shown(const std::string& text) const;
    // Puts the record into editing before a key or paste changes the text; false when it cannot be edited.
    bool BeginEdit();
    // The field refused the text: tells why, and takes the focus back once the focus change is over.
    void Refuse();
    void ShowField();

    DataSource& source_;
    std::string dataField_;
    bool multiLine_;
    bool modified_ = false;
    bool showing_ = false;
    // The field refused the text when the editor lost the focus, and the user has not changed it since.
    bool refused_ = false;
};

} // namespace winui::db
