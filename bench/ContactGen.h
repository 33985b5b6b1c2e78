#pragma once
#include <cstddef>
#include <string>

// Writes `count` made-up contacts, the same every time, as a table file and as CSV (a header row, then one
// line per contact, the date as its number of days) for a peer to import.
void GenerateContacts(std::size_t count, const std::string& tablePath, const std::string& csvPath);
