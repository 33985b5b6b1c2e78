// Contacts > Find duplicates...: the main window's side of the duplicates window.
#include "directory/shell/FRm_test.h"
#include "directory/shell/FrmDuplicates.h"

void TForm1::FindDuplicates1Click() {
    if (!ContactData || !EndCurrentRecord())
        return;
    TFrmDuplicates window(Handle(), *ContactData);
    window.ShowModal();
}
