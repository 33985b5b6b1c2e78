// cardgen <description> <script.rc>: writes the enciphered string table of a card.
#include "tools/cardgen/CardDescription.h"
#include "tools/cardgen/StringTableScript.h"
#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: cardgen <card description> <output resource script>\n";
        return 2;
    }
    const std::filesystem::path output = argv[2];
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in)
            throw Exception(std::string("cannot read ") + argv[1]);
        const std::string script = StringTableScript(ParseCardDescription(in, argv[1]));

        // Written beside the target and renamed, so that a failed run leaves no half a script.
        std::filesystem::path partial = output;
        partial += ".partial";
        {
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out << script;
            if (!out.flush())
                throw Exception("cannot write " + partial.string());
        }
        std::filesystem::rename(partial, output);
    } catch (const std::exception& error) {
        std::cerr << "cardgen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
