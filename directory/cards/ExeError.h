#pragma once
#include "platform/Exception.h"

// The executable reader's errors: a file that cannot be opened, is not a 32-bit Windows
// executable, or whose resource data is damaged.
class EExeError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// A file the reader could not open at all (missing, locked by another program, not allowed): what it
// holds is unknown.
class EExeOpenError : public EExeError {
public:
    using EExeError::EExeError;
};
