/*
 * Opens the card maker as a modal window owned by the main one, filled with up to fourteen texts
 * of the current contact.
 */
#include "directory/cardmaker/CardFile.h"
#include "directory/cards/VCGResource.h"
#include "directory/shell/FRm_test.h"
#include "directory/shell/FrmMakeCard.h"

void TForm1::MakeCard1Click() {
    // The contact as the user sees it, what is being typed included.
    if (winui::RefusedWhileBusy(Handle()) || !EndCurrentRecord())
        return;
    std::array<std::string, 14> fields;
    dataset::DataSet* ds = DataSource1.Active() ? DataSource1.DataSet() : nullptr;
    // With no active data set or no such field the text stays empty, so fields[i] still belongs to
    // CardStringId[i].
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (dataset::Field* field = ds ? ds->FindField(std::string(CardStringId[i].Field)) : nullptr)
            fields[i] = field->Text();
    TFrm_MakeCard window(fields, cardmaker::CardTemplatePath());
    window.SetOwner(this);
    window.ShowModal();
}
