// card-matches <description> <card.exe>: exits 0 when the card carries the description's fourteen
// fields as the directory imports them; otherwise names each field that differs and exits 1.
#include "tests/support/CardFields.h"
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: card-matches <description> <card.exe>\n";
        return 2;
    }
    try {
        const CardDescription card = Description(argv[1]);
        const auto imported = ImportedFields(argv[2]);
        int differing = 0;
        for (std::size_t i = 0; i < imported.size(); ++i) {
            if (imported[i] == card.Fields[i])
                continue;
            std::cerr << argv[2] << ": " << CardStringId[i].Field << " is \"" << imported[i]
                      << "\", the description says \"" << card.Fields[i] << "\"\n";
            ++differing;
        }
        return differing == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "card-matches: " << error.what() << "\n";
        return 2;
    }
}
