/*
 * Keeps the reasons for the first refusals, up to a limit, while counting every refusal.
 */
#include "directory/exchange/ReadReport.h"

namespace exchange {

void ReadReport::Refuse(std::size_t line, const std::string& why) {
    if (refusals.size() < kKeptRefusals)
        refusals.push_back("line " + std::to_string(line) + ": " + why);
    ++refusedCount;
}

} // namespace exchange
