/*
 * Drives the card-making window with keystrokes and button clicks, then reads the saved card back
 * to check what it carries. A posted contact supplies the window's fields, and a template program
 * supplies the file the card is copied from. Answers queued in the seam stand in for the file
 * dialogs, and its log records dialogs and messages in order, so a test clears it before expecting
 * an exact or empty log. Reading back goes either through the card's own resource or through an
 * import into the contact table.
 */
#include "tests/support/MainWindowFixture.h"
#include "directory/cards/VCGResource.h"
#include "directory/shell/FrmMakeCard.h"
#include "tests/support/CardFields.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserInput.h"
#include "tests/support/WhenShown.h"
#include "card/ResourceIds.h"
#include "card/TextsResource.h"

namespace {

using Fields = std::array<std::string, 14>;


// Fields are handled by position: entry i of a Fields array belongs to CardStringId[i].Field, both
// when a contact is written and when it is read. Literal indexes in the tests, such as 1 and 2 for
// the names or 10 for City, depend on that order.
class MakeCardTest : public StartedMainWindowTest {
protected:
    void PostHelena() {
        Table().Insert();
        for (std::size_t i = 0; i < kHelenasFields.size(); ++i)
            Table().FieldByName(CardStringId[i].Field).SetText(kHelenasFields[i]);
        Table().Post();
    }
    // Characters typed on the keyboard into whatever has the focus, shifted where the layout says.
    void TypeKeys(const std::string& text) {
        for (char c : text) {
            // VkKeyScanA puts the key in the low byte and the shift state in the high byte, where
            // bit 0 means Shift: on a usual layout 'H' comes out as Shift plus H, 'e' as E alone.
            // The text must keep to characters the layout gives plain or with Shift.
            const SHORT key = VkKeyScanA(c);
            const auto vk = static_cast<WORD>(LOBYTE(key));
            if (HIBYTE(key) & 1)
                PressKeys({VK_SHIFT, vk});
            else
                PressKeys({vk});
        }
    }
    // Makes the card through the window as a user does: the picture chosen, the card saved where asked.
    void ChoosePictureAndSave(TFrm_MakeCard& window, const std::string& target) {
        // Each answer is queued before its click, because SendMessageA returns only once the
        // button's handler has run. The picture comes first, since saving without one ends in a
        // message instead of the save dialog.
        seam.AnswerChooseFile(VNTR_PICTURE);
        SendMessageA(window.btn_picture.Handle(), BM_CLICK, 0, 0);
        seam.AnswerChooseSaveFile(target, 1);
        SendMessageA(window.btn_save.Handle(), BM_CLICK, 0, 0);
    }
    // The current contact's card fields, read as the menu item reads them.
    Fields CurrentFields() {
        Fields fields;
        for (std::size_t i = 0; i < fields.size(); ++i)
            fields[i] = Value(std::string(CardStringId[i].Field).c_str());
        return fields;
    }

    TempDir folder;
};

// The menu's window lists the contact: its edit boxes, fields first, then the texts.
std::vector<std::string> shownTexts;
// EnumChildWindows calls this for each child window. The texts pile up in enumeration order, which
// the test relies on to tell fields from texts.
BOOL CALLBACK CollectEdit(HWND child, LPARAM) {
    char kind[16] = "";
    GetClassNameA(child, kind, sizeof kind);
    if (lstrcmpiA(kind, "Edit") == 0) {
        char text[256] = "";
        // At most 255 characters are kept; longer text would be cut to fit the buffer.
        GetWindowTextA(child, text, sizeof text);
        shownTexts.push_back(text);
    }
    return TRUE;
}
void ReadAndCloseMaker(HWND maker) {
    EnumChildWindows(maker, CollectEdit, 0);
    // Posted rather than sent, so this function returns before the window handles the cancel.
    PostMessageA(maker, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(MakeCardTest, TheMenuOpensTheWindowOverTheCurrentContact) {
    PostHelena();
    // The vector is global and outlives a test, so a repeated run would otherwise add to the
    // earlier entries.
    shownTexts.clear();
    // Must exist before the command, which is what brings up the window it waits for.
    const user::WhenShown maker(user::TopWindow(nullptr, "Make a card"), ReadAndCloseMaker);
    Command(*form->MakeCard1);
    ASSERT_TRUE(maker.Taken());
    // 14 fields plus 8 texts. A fatal check, as the code below indexes the fields and starts a
    // range at entry 14.
    ASSERT_EQ(shownTexts.size(), 22u);
    for (std::size_t i = 0; i < kHelenasFields.size(); ++i)
        EXPECT_EQ(shownTexts[i], kHelenasFields[i]) << CardStringId[i].Field;
    const std::vector<std::string> texts(shownTexts.begin() + 14, shownTexts.end());
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Helena Marsh", "Northfold Lighting Ltd", "Sales Director",
                                        "12 Quarry Lane", "Eastbridge, Westshire", "EB4 7QT  United Kingdom",
                                        "helena.marsh@example.com", "http://www.example.com/northfold/"}));
}

TEST_F(MakeCardTest, ACardMadeInTheWindowImportsWithEveryFieldAsTypedAndShowsThePreviewedPicture) {
    PostHelena();
    TFrm_MakeCard window(CurrentFields(), VNTR_TEMPLATE);
    window.Show();
    SetForegroundWindow(window.Handle());
    // A new title typed over the old one: the card's title text follows it.
    window.edt_fields[3]->SetFocus();
    // Home, then Shift+End, selects the whole line so that the typing replaces it.
    PressKeys({VK_HOME});
    PressKeys({VK_SHIFT, VK_END});
    TypeKeys("Head of Sales");
    EXPECT_EQ(window.edt_fields[3]->Text(), "Head of Sales");
    EXPECT_EQ(window.edt_texts[2]->Text(), "Head of Sales");
    // A text typed by the user stays when the fields change.
    window.edt_texts[4]->SetText("Eastbridge");
    // Text 4 began as "Eastbridge, Westshire"; changing a field after the user's edit must not
    // bring the composed line back.
    window.edt_fields[11]->SetText("West Shire");
    EXPECT_EQ(window.edt_texts[4]->Text(), "Eastbridge");
    EXPECT_EQ(window.edt_texts[5]->Text(), "EB4 7QT  United Kingdom");

    const std::string card = folder.File("helena.exe");
    ChoosePictureAndSave(window, card);
    EXPECT_EQ(seam.Log(), (std::vector<std::string>{"ChooseFileOfType: The card's picture",
                                                    "ChooseSaveFile: Save card as",
                                                    "Information: The card \"" + card + "\" is made."}));
    EXPECT_EQ(window.SavedCard(), card);
    EXPECT_EQ(seam.SaveSuggestion(), winui::DocumentsFolder() + "Helena Marsh.exe");

    // The preview is the picture, pixel for pixel, as the card paints it.
    const CardBitmap picture = ReadCardBitmap(VNTR_PICTURE);
    winui::Canvas& preview = window.img_preview.Canvas();
    // ASSERT stops at the first wrong pixel instead of reporting up to 394 x 173 = 68162 of them.
    for (int y = 0; y < 173; ++y)
        for (int x = 0; x < 394; ++x)
            ASSERT_EQ(preview.Pixel(x, y), picture.at(x, y)) << x << "," << y;
    const auto texts = cardfile::ParseCardTexts([&] {
        // Mapped as data, so none of the card's code runs.
        HMODULE made = LoadLibraryExA(card.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        HRSRC found = FindResourceExA(made, MAKEINTRESOURCEA(10), MAKEINTRESOURCEA(1), 0);
        // The bytes are copied before FreeLibrary, because the resource pointer leads into the
        // mapped file.
        std::string bytes(static_cast<const char*>(LockResource(LoadResource(made, found))),
                          SizeofResource(made, found));
        FreeLibrary(made);
        return bytes;
    }());
    EXPECT_EQ(texts[2], "Head of Sales");
    EXPECT_EQ(texts[4], "Eastbridge");

    // Into a fresh directory: every field as the window had it.
    Fields expected = kHelenasFields;
    expected[3] = "Head of Sales";
    expected[11] = "West Shire";
    // The files go before the restart, so the directory comes up with no records and the import is
    // the sole source of what is read.
    RemoveTableFiles();
    seam.Clear();
    Restart();
    ASSERT_EQ(Table().RecordCount(), 0);
    form->ImportCard(card);
    // The streamed part is evaluated only on failure, so front() is not called on an empty log.
    EXPECT_TRUE(seam.Log().empty()) << seam.Log().front();
    Table().Post();
    EXPECT_EQ(CurrentFields(), expected);
    EXPECT_EQ(Value("ExeName"), card);
}

TEST_F(MakeCardTest, MadeAgainFromTheEditedContactTheCardCarriesTheEditedFields) {
    PostHelena();
    const std::string card = folder.File("helena.exe");
    {
        TFrm_MakeCard window(CurrentFields(), VNTR_TEMPLATE);
        ChoosePictureAndSave(window, card);
    }
    EXPECT_EQ(ImportedFields(card), kHelenasFields);
    Table().Edit();
    Table().FieldByName("City").SetText("Westbridge");
    Table().FieldByName("Phone").SetText("+44 1632 960999");
    Table().Post();
    {
        TFrm_MakeCard window(CurrentFields(), VNTR_TEMPLATE);
        // A new window composes its texts from the edited contact: the new City shows up here. The
        // save then goes to the same path as the first card.
        EXPECT_EQ(window.edt_texts[4]->Text(), "Westbridge, Westshire");
        ChoosePictureAndSave(window, card);
    }
    Fields edited = kHelenasFields;
    edited[10] = "Westbridge";
    edited[6] = "+44 1632 960999";
    EXPECT_EQ(ImportedFields(card), edited);
    EXPECT_EQ(ImportedFields(VNTR_TEMPLATE), Description(VNTR_TEMPLATE_CARD).Fields)
        << "the template is left as it was";
}

// Names in six scripts typed into the window: the card's texts follow them as typed, the card is made with one
// message that tells what directories before the fields resource read, and the cards imported into a fresh
// directory give every name back exactly.
TEST_F(MakeCardTest, NamesInSixScriptsAreCarriedAsTypedAndWhatOlderDirectoriesReadIsToldOnce) {
    // note is the tail expected after "is made." and a blank line.
    struct Name {
        std::string first, last, note;
    };
    const std::string older = "Directories older than this one read the card's fields in plain letters only; for them "
                              "it carries ";
    // Letters with a plain counterpart are spelled out, as in "Łukasz" to "Lukasz"; the last three
    // scripts are expected to leave both names empty.
    const Name names[] = {
        {"Łukasz", "Wróblewski", older + "FirstName \"Lukasz\", LastName \"Wroblewski\"."},
        {"Сергей", "Жуков", older + "FirstName \"Sergej\", LastName \"Zhukov\"."},
        {"Ζωή", "Παπαδοπούλου", older + "FirstName \"Zoi\", LastName \"Papadopoulou\"."},
        {"太郎", "山田", older + "FirstName left empty, LastName left empty."},
        {"محمد", "العلي", older + "FirstName left empty, LastName left empty."},
        {"נועה", "כהן", older + "FirstName left empty, LastName left empty."},
    };
    std::vector<std::pair<std::string, Fields>> made;
    for (std::size_t n = 0; n < std::size(names); ++n) {
        Fields fields = kHelenasFields;
        fields[4] = "card" + std::to_string(n) + "@example.org";
        TFrm_MakeCard window(fields, VNTR_TEMPLATE);
        window.Show();
        SetForegroundWindow(window.Handle());
        for (const auto& [field, typed] : {std::pair{1, names[n].first}, {2, names[n].last}}) {
            window.edt_fields[field]->SetFocus();
            PressKeys({VK_HOME});
            PressKeys({VK_SHIFT, VK_END});
            // TypeKeys looks up one char at a time and would split these multi-byte letters.
            user::TypeText(typed);
            EXPECT_EQ(window.edt_fields[field]->Text(), typed);
        }
        EXPECT_EQ(window.edt_texts[0]->Text(), names[n].first + " " + names[n].last);
        const std::string card = folder.File("card" + std::to_string(n) + ".exe");
        // Cleared in each round, so the exact comparison covers one card's dialogs and message.
        seam.Clear();
        ChoosePictureAndSave(window, card);
        EXPECT_EQ(seam.Log(), (std::vector<std::string>{"ChooseFileOfType: The card's picture",
                                                        "ChooseSaveFile: Save card as",
                                                        "Information: The card \"" + card + "\" is made.\n\n" +
                                                            names[n].note}));
        // The typed names become the values the import must give back.
        fields[1] = names[n].first;
        fields[2] = names[n].last;
        made.emplace_back(card, fields);
    }
    RemoveTableFiles();
    seam.Clear();
    Restart();
    for (const auto& [card, fields] : made) {
        form->ImportCard(card);
        EXPECT_TRUE(seam.Log().empty()) << seam.Log().front();
        Table().Post();
        EXPECT_EQ(CurrentFields(), fields);
    }
    // Six imports, six records: no card replaced an earlier contact.
    EXPECT_EQ(Table().RecordCount(), 6);
}

TEST_F(MakeCardTest, WhatTheCardCannotCarryIsToldAndNoCardIsWritten) {
    Fields fields = kHelenasFields;
    // The escape ends at 'l', which is no hex digit, so the name holds the single character U+0001
    // followed by "ller".
    fields[2] = "M\x01ller";
    TFrm_MakeCard window(fields, VNTR_TEMPLATE);
    const std::string card = folder.File("card.exe");
    // No picture is chosen yet, so this click yields just the message. No save answer is queued in
    // this test, as each refusal comes before the save dialog.
    SendMessageA(window.btn_save.Handle(), BM_CLICK, 0, 0);
    seam.AnswerChooseFile(VNTR_PICTURE);
    SendMessageA(window.btn_picture.Handle(), BM_CLICK, 0, 0);
    SendMessageA(window.btn_save.Handle(), BM_CLICK, 0, 0);
    TFrm_MakeCard noTemplate(kHelenasFields, folder.File("Viewer.exe"));
    seam.AnswerChooseFile(folder.Write("notes.bmp", "no picture"));
    SendMessageA(noTemplate.btn_picture.Handle(), BM_CLICK, 0, 0);
    // After the refused file a readable picture is chosen, so that the save gets past the picture
    // check and reaches the missing template.
    seam.AnswerChooseFile(VNTR_PICTURE);
    SendMessageA(noTemplate.btn_picture.Handle(), BM_CLICK, 0, 0);
    SendMessageA(noTemplate.btn_save.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(seam.Log(),
              (std::vector<std::string>{
                  "Message: Choose the card's picture first.", "ChooseFileOfType: The card's picture",
                  "Message: LastName: a card cannot carry U+0001, a control character",
                  "ChooseFileOfType: The card's picture",
                  "Message: The picture \"" + folder.File("notes.bmp") +
                      "\" cannot be read: it is not a BMP or PNG picture the system can open.",
                  "ChooseFileOfType: The card's picture",
                  "Message: The card program \"" + folder.File("Viewer.exe") +
                      "\" is missing: a card is made from a copy of it."}));
    EXPECT_FALSE(std::filesystem::exists(card));
}

} // namespace
