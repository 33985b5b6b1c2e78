// cardgen <description> <strings.rc> [<picture.bmp> <CardTexts.h> <Data.cpp>]
// Writes the enciphered string table of a card and, given its picture, the card texts and the
// picture's run table that the card program compiles in.
#include "tools/cardgen/CardBitmap.h"
#include "tools/cardgen/CardDescription.h"
#include "tools/cardgen/CardTextsHeader.h"
#include "tools/cardgen/RunTable.h"
#include "tools/cardgen/StringTableScript.h"
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

// Written beside the target and renamed, so that a failed run leaves no half a file.
void WriteWhole(const std::filesystem::path& output, const std::string& text) {
    std::filesystem::path partial = output;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush())
            throw platform::Exception("cannot write " + partial.string());
    }
    std::filesystem::rename(partial, output);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 6) {
        std::cerr << "usage: cardgen <card description> <output resource script>"
                     " [<picture.bmp> <output card texts header> <output data module source>]\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in)
            throw platform::Exception(std::string("cannot read ") + argv[1]);
        const CardDescription card = ParseCardDescription(in, argv[1]);
        // Everything is made before anything is written: a bad picture leaves no outputs behind.
        const std::string script = StringTableScript(card);
        std::string texts, data;
        if (argc == 6) {
            data = DataModuleSource(EncodeRunTable(ReadCardBitmap(argv[3]), argv[3]));
            texts = CardTextsHeader(card);
        }
        WriteWhole(argv[2], script);
        if (argc == 6) {
            WriteWhole(argv[4], texts);
            WriteWhole(argv[5], data);
        }
    } catch (const std::exception& error) {
        std::cerr << "cardgen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
