/*
 * Sorts the contact table by a clicked title and marks the order with an arrow.
 */
#include "directory/shell/FRm_test.h"

using namespace winui;

void TForm1::DBGrid1TitleClick(const std::string& fieldName) {
    if (ContactData && !RefusedWhileBusy(Handle()))
        ContactData->ToggleSort(fieldName);
    // The arrow is read back from the table, so a refused click leaves it unchanged.
    ShowSortArrow();
}

void TForm1::ShowSortArrow() {
    const TVNTRData::SortOrder order = ContactData ? ContactData->Sorting() : TVNTRData::SortOrder{};
    using winui::ListGrid;
    DBGrid1.SetSortArrow(DBGrid1.ColumnOf(order.field),
                         order.descending ? ListGrid::SortArrow::Down : ListGrid::SortArrow::Up);
}
