#pragma once
#include <string>
#include <string_view>

namespace platform {

// Appends the system's sort key of a UTF-8 text for the user's language, case ignored: bytes that compare
// (unsigned, byte by byte) as the system orders words. False, with nothing appended, where the system has
// no such keys; the caller then uses a rule of its own.
bool AppendSystemSortKey(std::string& out, std::string_view utf8);

// Whether making sort keys on several threads at once is faster than on one. Not assumed of the system's:
// under Wine, threads asking for them at once wait for each other and take longer than one alone.
bool SortKeysScaleAcrossThreads();

} // namespace platform
