#pragma once
#include <string>

namespace platform {

// What the system says about the error of the call just made (GetLastError or errno), without a final stop.
std::string LastErrorText();

} // namespace platform
