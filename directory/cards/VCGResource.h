#pragma once
#include "directory/cards/ExeImage.h"
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class TResourceItem;

// A card's string and the contact field it carries.
struct TCardString {
    std::int32_t Id;
    std::string_view Field;
};

// The fourteen card strings: strings 1 to 14 of string-table block 876.
inline constexpr std::array<TCardString, 14> CardStringId = {{{14001, "Company"},
                                                               {14002, "FirstName"},
                                                               {14003, "LastName"},
                                                               {14004, "Title"},
                                                               {14005, "Mail"},
                                                               {14006, "Address"},
                                                               {14007, "Phone"},
                                                               {14008, "Fax"},
                                                               {14009, "Paget"},
                                                               {14010, "Zip"},
                                                               {14011, "City"},
                                                               {14012, "State"},
                                                               {14013, "Country"},
                                                               {14014, "HomePage"}}};

// Reads the enciphered strings of a card file. The file stays open and mapped from construction
// to destruction; the resource tree built by the first GetString serves the later ones.
class TVCGResource {
public:
    // Raises the reader's EExeError when the file cannot be opened or is no 32-bit executable.
    explicit TVCGResource(const std::string& path);

    // The string stored under id, or the empty text when the file holds none. When several root
    // types yield one, the last decides. Raises EExeError "No resources in this file." for an
    // executable without resources, and the walk's errors for a damaged one.
    std::string GetString(std::int32_t id);
    // Searches item and everything below it for id; a non-empty hit replaces LastHit.
    void SearchItem(TResourceItem& item, std::int32_t id);

    // During GetString, the most recent non-empty string found.
    const std::string& LastHit() const noexcept { return lastHit_; }

private:
    std::string lastHit_;
    TExeImage reader_;
};
