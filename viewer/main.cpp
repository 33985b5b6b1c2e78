// The card program: one person's business card in a window of its own.
#include "CardTexts.h"
#include "viewer/FrmViewer.h"
#include "winui/Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        winui::app().Initialize();
        TFrm_Visit Frm_Visit;
        winui::app().SetTitle(CardOwner);
        winui::app().Run(Frm_Visit);
    } catch (...) {
        winui::app().ShowException();
    }
    return 0;
}
