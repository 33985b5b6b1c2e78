/*
 * Offers no system sort keys, so callers order by their own rule.
 */
#include "platform/SystemSortKey.h"

namespace platform {

bool AppendSystemSortKey(std::string&, std::string_view) {
    return false;
}

bool SortKeysScaleAcrossThreads() {
    return true;
}

} // namespace platform
