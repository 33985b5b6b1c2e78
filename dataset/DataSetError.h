#pragma once
#include "platform/Exception.h"

namespace dataset {

// Every error the table raises: a misuse (wrong state, unknown field or index), a refused value,
// a rejected filter text or a damaged file.
class EDataSetError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// A filter text that does not parse. Position() is the 1-based character position named in the message.
class EFilterError : public EDataSetError {
public:
    EFilterError(std::string message, int position)
        : EDataSetError(std::move(message)), position_(position) {}
    int Position() const noexcept { return position_; }

private:
    int position_;
};

// An action that could not have the memory it needed. The message says what could not be done and why;
// the table and its unsaved changes are as they were before the action.
class EOutOfMemory : public EDataSetError {
public:
    using EDataSetError::EDataSetError;
};

// A table file that cannot be read, written or trusted. The message names the file and the fault.
class EDataFileError : public EDataSetError {
public:
    using EDataSetError::EDataSetError;
};

// A table file that was read but is damaged, cut short or no table file at all.
class EDamagedFile : public EDataFileError {
public:
    using EDataFileError::EDataFileError;
};

} // namespace dataset
