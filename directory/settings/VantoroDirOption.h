#pragma once
#include "directory/settings/Option.h"
#include <string>
#include <vector>

// The directory program's settings. They are read once, at construction; from then on the members are
// the reference and Save writes them back whole.
class TVantoroDirOption : public TOption {
public:
    TVantoroDirOption();

    std::string DataFile;
    // Most recently added first.
    std::vector<std::string> SearchStrings;

    // Writes DataFile, then the list. DataFile goes first because it creates the key that the count,
    // written last, needs. A failed write raises and skips the writes after it.
    void Save();
    // The count under the bare prefix, the items under the prefix and their index from 0. A count of 0
    // (nothing stored yet, or every string deleted) gives the two examples; a negative count gives none.
    std::vector<std::string> ReadList(const std::string& prefix);
    // Items first, then the count; items left beyond the count by a longer list stay in the registry.
    void WriteList(const std::string& prefix, const std::vector<std::string>& list);
};
