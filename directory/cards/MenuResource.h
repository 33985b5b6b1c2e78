#pragma once
#include "directory/cards/ResourceItem.h"
#include <vector>

// A menu (type 4) in the standard menu template format.
class TMenuResource : public TResourceItem {
public:
    using TResourceItem::TResourceItem;

    // The menu as an indented resource-script listing: MENUITEM and POPUP lines, each popup's
    // items between BEGIN and END, two blanks deeper. Raises EExeError for a damaged menu or an
    // extended menu template, which this listing does not read.
    std::vector<std::string> ToTextList();
};
