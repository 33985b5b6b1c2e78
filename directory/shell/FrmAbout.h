#pragma once
#include "winui/Form.h"
#include "winui/Label.h"
#include "winui/LinkLabel.h"
#include "winui/Panel.h"
#include "winui/Picture.h"
#include <string>

// The about window: the maker's banner, a slogan and the maker's web and e-mail links, which Tab reaches.
// Created hidden at start, shown modally from Help > About; its close box hides it.
class Tfrm_about : public winui::Form {
public:
    Tfrm_about();

    void FormCreate();
    void Label3Click();
    void Label5Click();
    void OpenDocument(const std::string& target);

    winui::Panel Panel1;
    winui::Panel Panel2;
    winui::Picture Image1;
    winui::Label Label1;
    winui::Label Label2;
    winui::LinkLabel Label3;
    winui::Label Label4;
    winui::LinkLabel Label5;
};
