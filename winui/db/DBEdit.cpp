#include "winui/db/DBEdit.h"
#include "winui/Application.h"

namespace winui::db {
namespace {

// Posted to itself: the focus goes back to an editor whose text was refused once the focus change is over.
const UINT kRefocus = WM_APP + 1;

// The characters an edit control receives for Ctrl+V, Ctrl+X and Ctrl+Z, which it takes as paste, cut
// and undo.
const WPARAM kCtrlV = 0x16;
const WPARAM kCtrlX = 0x18;
const WPARAM kCtrlZ = 0x1A;

// Every way a user changes an editor's text: typing, the keyboard's undo, cut, paste and delete,
// and the messages the Edit menu and the editor's own context menu send.
bool changesText(HWND edit, UINT msg, WPARAM wParam, bool multiLine) {
    switch (msg) {
    case WM_CHAR:
        // Other control characters (Ctrl+C, Tab, Enter in one line, ...) do not edit.
        return wParam >= 0x20 || wParam == VK_BACK || wParam == kCtrlV || wParam == kCtrlX ||
               wParam == kCtrlZ || (multiLine && wParam == '\r');
    case WM_KEYDOWN:
        // Delete, Shift+Delete (cut) and Shift+Insert (paste), which the editor handles without a message.
        return wParam == VK_DELETE || (wParam == VK_INSERT && GetKeyState(VK_SHIFT) < 0);
    case WM_UNDO:
    case EM_UNDO:
        // An undo with nothing to undo changes nothing, so it does not start editing the record.
        return SendMessageA(edit, EM_CANUNDO, 0, 0) != 0;
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
        return true;
    default:
        return false;
    }
}

} // namespace

DBEdit::DBEdit(Control& parent, DataSource& source, const Args& args)
    : Edit(parent,
           {.bounds = args.bounds,
            .align = args.align,
            .hint = args.hint,
            .showHint = args.showHint,
            .visible = args.visible,
            .enabled = args.enabled},
           args.multiLine ? ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL : ES_AUTOHSCROLL),
      source_(source), dataField_(args.dataField), multiLine_(args.multiLine) {
    // Setting the texts of a window full of editors costs more than the rest of a move: they follow once the
    // input is handled, and catch up at once when anything asks them first.
    source_.AddLink(*this, DataSource::Follow::WhenIdle);
    ActiveChanged();
}

DBEdit::~DBEdit() {
    source_.RemoveLink(*this);
}

dataset::Field* DBEdit::GetField() const {
    return source_.Active() ? source_.DataSet()->FindField(dataField_) : nullptr;
}

void DBEdit::ActiveChanged() {
    dataset::Field* field = GetField();
    SetMaxLength(field && field->Type() == dataset::FieldType::String ? field->Size() : 0);
    ShowField();
}

void DBEdit::RecordChanged(const dataset::Field* field) {
    if (!field || field == GetField())
        ShowField();
}

void DBEdit::ShowField() {
    dataset::Field* field = GetField();
    dataset::DataSet* ds = source_.DataSet();
    bool editing =
        ds && (ds->State() == dataset::DataSetState::Edit || ds->State() == dataset::DataSetState::Insert);
    // The user's unwritten text stays while the record is being edited.
    if (modified_ && editing)
        return;
    modified_ = false;
    refused_ = false;
    std::string text = Shown(field ? field->Text() : std::string());
    // Setting the same text again would move the caret under the user's hands.
    if (text != Text()) {
        showing_ = true;
        SetText(text);
        showing_ = false;
    }
    SetModified(false);
}

std::string DBEdit::Shown(const std::string& text) const {
    if (!multiLine_)
        return text;
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            shown += '\r';
        shown += text[i];
    }
    return shown;
}

bool DBEdit::BeginEdit() {
    dataset::Field* field = GetField();
    if (!field || ReadOnly() || !source_.ChangeAllowed())
        return false;
    dataset::DataSet& ds = *source_.DataSet();
    if (ds.State() == dataset::DataSetState::Browse)
        ds.Edit();
    return true;
}

void DBEdit::SetEditText(const std::string& text) {
    source_.CatchUp();
    if (!BeginEdit())
        return;
    SetText(text);
    modified_ = true;
}

void DBEdit::UpdateField() {
    source_.CatchUp();
    dataset::Field* field = GetField();
    if (!modified_ || !field)
        return;
    field->SetText(Text());
    modified_ = false;
    refused_ = false;
    ShowField();
}

bool DBEdit::AcceptInput() {
    // Refused as the focus left it just now: the user has been told, and the focus is on its way back.
    if (refused_ && !Focused())
        return false;
    try {
        UpdateField();
        return true;
    } catch (...) {
        Refuse();
        return false;
    }
}

void DBEdit::Refuse() {
    refused_ = true;
    app().ShowException();
    PostMessageA(Handle(), kRefocus, 0, 0);
}

LRESULT DBEdit::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Whatever reaches the editor (a key, a click, the focus, a paint, a read of its text) finds it showing
    // the current record.
    source_.CatchUp();
    if (msg == kRefocus) {
        if (IsWindowVisible(Handle())) {
            SetFocus();
            SelectAll();
        }
        return 0;
    }
    if (msg == WM_GETDLGCODE && multiLine_) {
        // A multi-line edit box asks for every key; it keeps Enter and the typing keys, and leaves Tab and
        // Escape to the window and Ctrl+Enter to the menu.
        const LRESULT code = Edit::OnMessage(msg, wParam, lParam) & ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        const bool enter = key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN &&
                           GetKeyState(VK_CONTROL) >= 0;
        return enter ? code | DLGC_WANTMESSAGE : code;
    }
    if (changesText(Handle(), msg, wParam, multiLine_) && !BeginEdit()) {
        MessageBeep(MB_OK);
        return 0;
    }
    return Edit::OnMessage(msg, wParam, lParam);
}

bool DBEdit::OnReflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (msg == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && !showing_) {
        modified_ = true;
        refused_ = false;
    }
    return Edit::OnReflected(msg, wParam, lParam, result);
}

void DBEdit::DoExit() {
    try {
        UpdateField();
    } catch (...) {
        Refuse();
        return;
    }
    Edit::DoExit();
}

} // namespace winui::db
