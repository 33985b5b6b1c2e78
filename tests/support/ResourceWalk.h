#pragma once
#include "directory/cards/ExeImage.h"
#include "directory/cards/MenuResource.h"
#include "directory/cards/ResourceItem.h"
#include "directory/cards/ResourceList.h"
#include "directory/cards/StringResource.h"
#include <sstream>
#include <stdexcept>

// Calls everything the reader offers on every item it can reach, as a curious caller would, and
// counts the items visited and the EExeErrors met (each ends only the call that raised it).
// Any other exception passes; a walk deeper than a resource tree can be is a fault of the reader.
struct ResourceWalk {
    std::size_t items = 0;
    std::size_t errors = 0;

    void Walk(TResourceList& list, int depth = 0) {
        if (depth > 4)
            throw std::logic_error("the walk went deeper than a resource tree can be");
        int count = 0;
        if (!Try([&] { count = list.ItemCount(); }))
            return;
        for (int i = 0; i < count; ++i) {
            TResourceItem& item = list.ItemAt(i);
            ++items;
            Try([&] { item.DisplayText(); });
            Try([&] { item.DataPointer(); });
            Try([&] { item.DataLength(); });
            Try([&] {
                std::string text;
                for (std::int32_t id = 14001; id <= 14014; ++id)
                    item.StringById(id, text);
            });
            Try([&] {
                std::ostringstream out;
                item.WriteData(out);
            });
            if (auto* block = dynamic_cast<TStringResource*>(&item))
                Try([&] { block->ToTextList(); });
            if (auto* menu = dynamic_cast<TMenuResource*>(&item))
                Try([&] { menu->ToTextList(); });
            bool listBelow = false;
            if (Try([&] { listBelow = item.HasSubList(); }) && listBelow) {
                TResourceList* below = nullptr;
                if (Try([&] { below = &item.SubList(); }))
                    Walk(*below, depth + 1);
            }
        }
    }

private:
    template <typename F> bool Try(F&& call) {
        try {
            call();
            return true;
        } catch (const EExeError&) {
            ++errors;
            return false;
        }
    }
};
