#pragma once
#include <string>

namespace platform {

// What the system says about the error of the call just made (GetLastError or errno), without a final stop.
std::string LastErrorText();

// Throws Exception "<what> '<path>': <the system's error text>".
[[noreturn]] void FailOnFile(const std::string& what, const std::string& path);

} // namespace platform
