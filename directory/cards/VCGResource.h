#pragma once
#include "card/CardStrings.h"
#include "directory/cards/ExeImage.h"
#include <cstdint>
#include <optional>
#include <string>

class TResourceItem;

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
    // The card's fields resource (card/ResourceIds.h), the fields as typed, each byte that starts no UTF-8
    // character as U+FFFD; nothing when the card has none, as no card made before that resource has. Raises
    // the walk's errors for a damaged file.
    std::optional<std::string> Fields();
    // Searches item and everything below it for id; a non-empty hit replaces LastHit.
    void SearchItem(TResourceItem& item, std::int32_t id);

    // During GetString, the most recent non-empty string found.
    const std::string& LastHit() const noexcept { return lastHit_; }

private:
    std::string lastHit_;
    TExeImage reader_;
};
