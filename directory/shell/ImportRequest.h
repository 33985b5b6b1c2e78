#pragma once
#include <windows.h>
#include <optional>
#include <string>

// "VNTRDir.exe /import <file>": the file manager's "Import into Vantoro Directory" on a vCard file. A start
// with a file to import while the directory already runs on the same Data.dat (the same program file)
// hands the file to the running window and ends, so that no second copy opens that table; the window
// imports it as File > Import contacts... does.

// The file to import that a command line names, as a full path; none for a plain start.
std::optional<std::string> ImportRequestOf(const std::wstring& commandLine);

// Hands the file to the main window of the directory that runs from this same program file, in any
// process, and brings that window to the front. False when no such window runs or none took it.
bool HandImportToRunningDirectory(const std::string& path);

// The file that a WM_COPYDATA from HandImportToRunningDirectory carries; none for any other data.
std::optional<std::string> ImportRequestIn(const COPYDATASTRUCT& data);
