#pragma once
#include <functional>
#include <string>
#include <string_view>

// A contact's card path may come from anywhere a contact was typed or pasted in, so "Show me the card" asks
// the shell to open only a card file on this computer: a program whose string table carries a card's strings.
// The shell starts whatever program it is given, and a path to a share hands the user's logon to its server.

enum class CardVerdict {
    Open,     // a card file on a drive of this computer
    NoCard,   // the contact has no card path
    NotLocal, // no full path on a drive of this computer: a share, a device, a relative path, a mapped share
    Moved,    // no such file
    NotACard, // not named .exe, or the card reader finds no card's strings in it
};

// The path's form alone, the file untouched: Open for a full path on a drive letter ("C:\Cards\ada.exe", '/'
// as well as '\') that names a file ending in ".exe" in any case. A share ("\\server\share",
// "//server/share"), a device path ("\\.\", "\\?\", a file named for a device such as NUL or COM1), a path
// relative to the current folder or drive ("card.exe", "C:card.exe", "\card.exe"), a second colon (a stream)
// or characters no file name holds are NotLocal; another name is NotACard.
CardVerdict CardPathForm(std::string_view path);

// Whether the file is a program in which the card reader finds a card's strings with some text in them, as an
// import of the card would; false for anything else, a file that cannot be opened included.
bool CarriesCardStrings(const std::string& path);

// The whole rule, in the order that touches nothing outside for a path of the wrong form: the form, then
// whether `isRemoteDrive` says the drive letter is another computer's share, then the file.
CardVerdict CardToOpen(const std::string& path, const std::function<bool(char drive)>& isRemoteDrive);

// The message shown instead of opening the card; empty for Open.
std::string CardRefusal(CardVerdict verdict, const std::string& path);
