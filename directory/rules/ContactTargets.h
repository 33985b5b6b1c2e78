#pragma once
#include <optional>
#include <string>
#include <string_view>

// Contact values can come from a stranger's card, so what the shell is asked to open is built here
// and only in a form that cannot start anything but a browser or a mail message.

// The web address to open for a home page text: with the scheme http or https as it is, without a
// scheme behind "http://". Characters no address may carry (blanks, quotes, controls, characters
// beyond ASCII, these as their UTF-8 bytes) are percent-encoded so that nothing can break out of the
// browser's command line. Nothing for another scheme, a drive letter, a path or an empty text.
std::optional<std::string> WebAddressToOpen(std::string_view homePage);

// "mailto:" and the address, with everything that could start or separate header fields ('?', '&',
// '#', '%'), everything outside printable ASCII (characters beyond ASCII as their UTF-8 bytes) and
// what no address may carry percent-encoded; a plain address stays as it is.
std::string MailtoTarget(std::string_view address);
