#pragma once
#include "directory/cards/ResourceItem.h"

// A bitmap (type 2): a device-independent bitmap without its file header.
class TBitMapResource : public TResourceItem {
public:
    using TResourceItem::TResourceItem;

    // As a bitmap file: the 14-byte file header, then the data.
    void WriteData(std::ostream& out) override;
};
