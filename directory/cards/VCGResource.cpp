/*
 * Looks up a string by walking the resource tree depth first from each root item, with lastHit_
 * carrying hits out of the recursion.
 */
#include "directory/cards/VCGResource.h"
#include "directory/cards/ResourceItem.h"
#include "directory/cards/ResourceList.h"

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
