#pragma once
#include "directory/drop/filedrag.h"
#include "directory/exchange/ContactFile.h"
#include "directory/exchange/ContactImport.h"
#include "directory/store/VNTRData.h"
#include "directory/sync/SyncAccount.h"
#include "directory/sync/SyncSession.h"
#include "winui/Form.h"
#include "winui/Label.h"
#include "winui/Memo.h"
#include "winui/Menu.h"
#include "winui/PageControl.h"
#include "winui/Panel.h"
#include "winui/Picture.h"
#include "winui/BackgroundWork.h"
#include "winui/SearchBox.h"
#include "winui/SpeedButton.h"
#include "winui/Timer.h"
#include "winui/db/DBEdit.h"
#include "winui/db/DBGrid.h"
#include "winui/db/DBNavigator.h"
#include <memory>
#include <vector>

// The directory's main window: toolbar, navigator, the grid page and the detail page over the
// contact table, and the menu bar.
class TForm1 : public winui::Form {
public:
    TForm1();
    ~TForm1() override;

    // The windows made after this one that its menus show (not owned); their menu items are
    // disabled until they are set.
    void SetSearchWindow(winui::Form* window);
    void SetAboutWindow(winui::Form* window);

    // Data.dat, in the program's folder (TableFolder.cpp).
    static std::string TablePath();
    // The help file, in the program's folder (Help.cpp).
    static std::string HelpPath();
    // The user guide page that ships beside the program, opened where there is no help file.
    static std::string GuidePath();
    // Where Search puts the search window: left edges and bottom edges lined up (SearchWindow.cpp).
    static POINT SearchWindowPlace(const winui::Form& main, const winui::Form& search);

    void FormCreate();
    // Saving, reloading and closing (SaveTable.cpp).
    void FormClose(winui::CloseAction& action);
    void LoadDataClick();
    void SaveDataClick();
    // A new contact on the detail page (ContactEditing.cpp).
    void AddDataClick();
    // The contact being typed stored, or dropped (asking first when typed changes would go), or the current
    // contact deleted after a question that names it; as the navigator's Validate, Cancel and Delete do.
    void Post1Click();
    void CancelChanges1Click();
    void DeleteContact1Click();
    // Post, Cancel changes and Delete contact enabled when they can act.
    void EnableEditingCommands();
    void Exit1Click();
    void Copy1Click();
    void Cut1Click();
    void Paste1Click();
    void Search1Click();
    // The quick search (QuickSearch.cpp).
    void QuickSearch1Click();
    // False when it gave way to input, to be made again.
    bool edt_quickSearchSearch(const std::string& text);
    // The quick search made now; false when it gave way to input (`stop`), true once done or refused for memory.
    bool ApplyQuickSearch(const std::string& text, const dataset::DataSet::StopCheck& stop);
    void Contents1Click();
    void About1Click();
    // The grid sorted by the column whose title is clicked (GridSorting.cpp).
    void DBGrid1TitleClick(const std::string& fieldName);
    void ShowSortArrow();
    // An empty or unreadable meeting date becomes today's (ContactEditing.cpp).
    void DBEdt_MeetingDateEnter();
    void DBEdt_MeetingDateExit();

    // Card import: fills a new record from a card file's strings; never lets a card error escape.
    void ImportCard(const std::string& path);
    bool IsDetailEmpty();
    void ClearDetail();
    void FileDrag1Drop(TFileDrag& sender);
    // After an import: the window active, the keyboard in it.
    void FocusAfterImport();
    void AddCardClick();
    // A card program for the current contact, made in the card maker's window (CardMaking.cpp).
    void MakeCard1Click();

    // Contacts in and out as vCard or CSV files (ContactExchange.cpp).
    void ExportContactsClick();
    void ImportContactsClick();
    // The columns of a CSV file shown first; a question for each contact already there; a summary.
    void ImportContactFile(const std::string& path);
    // Imports the file as soon as the window handles its messages again: a file named on the command line
    // (/import), or handed over by another start (ImportRequest.h). The window comes to the front for it.
    void QueueImport(const std::string& path);
    // For a card whose owner is already there: the user's answer; on Update that contact is the current
    // record. AddNew for a card whose owner is new.
    exchange::DuplicateAnswer AskAboutCardOwner(const exchange::Contact& owner);
    // The contacts an import took into the table, at its end.
    exchange::ImportCounts ApplyImport(exchange::ContactImport& import);

    // Looks for contacts that are likely one person and merges them (ContactDuplicates.cpp).
    void FindDuplicates1Click();

    // Two-way sync with a CardDAV server (ContactSync.cpp); the settings are asked first when there are none.
    void SynchronizeClick();
    bool SyncSettingsClick();
    // How long a sync, an import or an export runs before its progress box shows.
    unsigned progressDelayMs = winui::ProgressBox::kDelayMs;

    // Actions on the current contact, behind the grid's popup menu.
    void RefreshContactMenu();
    void CopyData1Click();
    void Mailto1Click();
    void Visit1Click();
    void Showmethecard1Click();
    void OpenDocument(const std::string& target);

    winui::db::DataSource DataSource1;
    winui::MainMenu MainMenu1;
    winui::PopupMenu PopupMenu1;
    winui::MenuItem *File1, *Save1, *Refreh1, *N3, *ImportContacts1, *ExportContacts1, *N1, *Exit1;
    winui::MenuItem *Synchronize1, *SynchronizeNow1, *SyncSettings1;
    winui::MenuItem *Edit2, *Copy1, *Paste1, *Cut1, *N4, *QuickSearch1;
    winui::MenuItem *Contacts1, *Addacontact1, *AddaCard1, *MakeCard1, *FindDuplicates1, *N5, *Post1,
        *CancelChanges1, *DeleteContact1;
    winui::MenuItem* Search1;
    winui::MenuItem *Help1, *Contents1, *N2, *About1;
    winui::MenuItem *CopyData1, *Mailto1, *Visit1, *Showmethecard1;

    winui::Panel Panel1;
    winui::SpeedButton SpeedButton1;
    winui::SpeedButton SpeedButton2;
    winui::SpeedButton SpeedButton3;
    winui::SpeedButton AddCard;
    // Narrows the grid as the user types, together with the search window's filter.
    winui::SearchBox edt_quickSearch;
    winui::Panel Panel4;
    winui::Picture Image1;
    winui::Panel Panel3;
    winui::db::DBNavigator DBNavigator1;
    winui::Panel Panel2;
    winui::PageControl PageControl1;
    winui::TabSheet& tab_List;
    winui::TabSheet& tab_detail;
    winui::db::DBGrid DBGrid1;
    winui::Memo mem_copy;
    // Takes over the window's messages for the whole life of the window; dropping starts switched off.
    TFileDrag FileDrag1;

    winui::db::DBEdit *DBEdt_LastName, *DBEdt_FirstName, *DBEdt_company, *DBEdt_Phone, *DBEdt_directPhone,
        *DBEdt_fax, *DBEdt_title, *DBEdt_paget, *DBEdt_homepage, *DBEdt_keywords;
    winui::db::DBEdit *DBEdt_MeetingDate, *DBEdt_MeetingLocal, *DBEdt_address, *DBEdt_city, *DBEdt_zip,
        *DBEdt_state, *DBEdt_country, *DBEdt_mail, *DBEdt_ExeName;
    // Label1 ... Label19, in the order of the editors.
    std::vector<std::unique_ptr<winui::Label>> Labels;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnDpiChanged(int oldDpi, int newDpi) override;

private:
    void BuildMenu();
    void BuildDetailPage();
    // Moves the detail page's editors right where a label in this screen's font needs the room, and sets the
    // smallest size at which the toolbar and every editor still show whole.
    void FitDetailPage();
    void OpenTable();
    // The quick search typed carried to a table just opened, and its preparation started.
    void StartQuickSearch();
    // One tick of the preparation; it stops once the table is prepared.
    void PrepareQuickSearch();
    // Ends the contact being typed or imported by the table's rule; a record the table refuses stays with
    // its text, and the user is told why. False then.
    bool EndCurrentRecord();
    // Saves, asking first when another copy of the program saved the file meanwhile. False when nothing
    // was saved: the user chose not to, or the save failed and said why.
    bool SaveTable();
    // Before the work is left (reload, exit, log-off): ends the record, then asks whether to save changes
    // and saves. False when going on would lose work the user meant to keep, or the user cancelled.
    bool KeepWork();
    // The sync's work on its worker thread; the summary it ends with.
    std::string SyncOnWorker(winui::BackgroundWork::Worker& worker, HWND owner, TVNTRData& data,
                             carddav::SyncAccount& account);
    void SendToFocused(UINT msg);
    void ImportQueuedFile();
    // The program's folder cannot be written, so no save could succeed: the user is told so at start.
    void CheckTableFolderWritable();

    // Follows the table's state for EnableEditingCommands.
    struct EditingCommandsLink final : winui::db::DataLink {
        explicit EditingCommandsLink(TForm1& owner) : form(owner) {}
        void ActiveChanged() override { form.EnableEditingCommands(); }
        void StateChanged() override { form.EnableEditingCommands(); }
        void DataSetChanged() override { form.EnableEditingCommands(); }
        TForm1& form;
    };
    EditingCommandsLink editingCommandsLink_{*this};
    // The name a question gives the current contact.
    std::string CurrentContactName();
    // Goes before the controls and DataSource1, which hear of it (DataSetDestroyed) and let go.
    std::unique_ptr<TVNTRData> contactData_;
    std::vector<std::unique_ptr<winui::db::DBEdit>> editors_;
    // Folds the table's texts for the quick search a slice at a time while the program is idle.
    winui::Timer quickSearchPreparation_;
    winui::Form* searchWindow_ = nullptr;
    winui::Form* aboutWindow_ = nullptr;
    // Windows is ending the session: the question was asked already, and nothing is asked or saved again.
    bool sessionEnding_ = false;
    // What the last sync of this run left, so that the next one looks only at what changed since.
    carddav::SyncSession syncSession_;
    // Posted to itself for each file queued for import.
    static constexpr UINT kImportQueuedMessage = WM_APP + 16;
    std::vector<std::string> queuedImports_;
    // The sync, import or export running on a worker thread, if any. Last, so that it goes first: it stops
    // the work and waits for it while the window is still whole.
    winui::BackgroundWork work_;
};
