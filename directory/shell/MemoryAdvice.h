#pragma once
#include <string>

// What a message of work that ran out of memory advises.
inline const std::string kCloseOthers = "Close other programs, then try again.";
