#include "directory/cards/VCGResource.h"
#include "directory/cards/ResourceItem.h"
#include "directory/cards/ResourceList.h"
#include "card/ResourceIds.h"
#include "platform/Utf8.h"

TVCGResource::TVCGResource(const std::string& path) : reader_(path) {}

std::string TVCGResource::GetString(std::int32_t id) {
    std::string result;
    TResourceList& root = reader_.ResourceRoot();
    for (TResourceItem* item : root.CollectItems()) {
        // Without this, a hit left by an earlier call would be returned for an ID the file lacks.
        lastHit_.clear();
        SearchItem(*item, id);
        if (!lastHit_.empty())
            result = lastHit_;
    }
    return result;
}

std::optional<std::string> TVCGResource::Fields() {
    constexpr auto rcData = static_cast<std::uint32_t>(TResourceType::rtRCData);
    for (TResourceItem* type : reader_.ResourceRoot().CollectItems()) {
        if (type->Identifier() != rcData || !type->HasSubList())
            continue;
        for (TResourceItem* name : type->SubList().CollectItems())
            if (name->Identifier() == cardfile::CardFieldsResource && !name->HasSubList()) {
                const std::uint8_t* data = name->DataPointer();
                if (!data)
                    return std::string();
                return platform::ValidUtf8({reinterpret_cast<const char*>(data), name->DataLength()});
            }
    }
    return std::nullopt;
}

// The walk goes on after a hit, so below one root item, too, the last match in list order wins.
void TVCGResource::SearchItem(TResourceItem& item, std::int32_t id) {
    if (item.HasSubList()) {
        for (TResourceItem* below : item.SubList().CollectItems())
            SearchItem(*below, id);
    } else if (item.Kind() == TResourceType::rtString) {
        std::string found;
        if (item.StringById(id, found) && !found.empty())
            lastHit_ = std::move(found);
    }
}
