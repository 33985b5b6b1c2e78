#pragma once
#include <cstddef>
#include <string>

namespace platform {

// A count as messages show it, its thousands grouped by commas: "2,000,000".
std::string GroupedCount(std::size_t count);

} // namespace platform
