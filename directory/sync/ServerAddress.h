#pragma once
#include <string>

namespace carddav {

enum class AddressSafety {
    Secure,      // https: the system checks the server's certificate
    Loopback,    // plain http to this computer (127.x.x.x, ::1, localhost)
    PlainRemote, // plain http to another computer: only when the user confirms it
    Invalid,     // not an http or https URL with a host
};

AddressSafety SafetyOf(const std::string& url);

} // namespace carddav
