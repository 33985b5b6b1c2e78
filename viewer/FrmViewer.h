#pragma once
#include "winui/Form.h"
#include "winui/Label.h"
#include "winui/LinkLabel.h"
#include "winui/Memo.h"
#include "winui/Menu.h"
#include "winui/Picture.h"
#include <array>
#include <string>

// The card window: the card's picture, and behind it the about page of the card's maker. The
// popup menu shows the about page, copies the card's text, mails and visits the card's owner,
// saves the owner as a vCard, and closes the card.
class TFrm_Visit : public winui::Form {
public:
    TFrm_Visit();

    void FormCreate();
    // Card to about page and back.
    void About1Click();
    void Cop1Click();
    void Mailto1Click();
    void Visit1Click();
    // The owner's fields as typed (or, on a card made before those, deciphered from the card's own string
    // table), as a vCard file the user names.
    void SaveVCard1Click();
    void Label5Click();
    void Label2Click();
    void Close1Click();
    // Hands the target to the shell's "open" request; what the shell answers is not examined.
    void Lance(const std::string& target);
    void DrawCardPicture();

    winui::PopupMenu PopupMenu1;
    winui::MenuItem& About1;
    winui::MenuItem& N3;
    winui::MenuItem& Cop1;
    winui::MenuItem& Mailto1;
    winui::MenuItem& Visit1;
    winui::MenuItem& SaveVCard1;
    winui::MenuItem& N2;
    winui::MenuItem& Close1;

    // In form order, which is the first stacking order: Image1 at the bottom.
    winui::Picture Image1;
    winui::Label Label1;
    winui::LinkLabel Label2;
    winui::Label Label3;
    winui::Label Label4;
    winui::LinkLabel Label5;
    winui::Label Label6;
    winui::Label Label7;
    winui::Label Label8;
    winui::Memo Memo1;

private:
    // About1Click as a handler: the one handler of the window itself, the menu item and the about page's texts.
    auto ShowAbout() {
        return [this] { About1Click(); };
    }
    std::array<winui::Label*, 8> AboutLabels();
    // The links are there only on the about page: under the picture, Tab would reach them unseen.
    void ShowLinks(bool shown);
    void SetClientSize(int width, int height);

    bool shown_ = false;
};
