// cardgen <description> <card.rc> [<picture.bmp>]
// Writes a card's data as the card program carries it: the resource script card.rc and, beside it,
// the resource files it names (card.strings, and with a picture card.texts, card.picture and card.fields).
// Says once which fields older readers get in other letters than typed.
#include "card/CardBitmap.h"
#include "card/CardDescription.h"
#include "card/CardResources.h"
#include "card/RunTable.h"
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

// Written beside the target and renamed, so that a failed run leaves no half a file.
void WriteWhole(const std::filesystem::path& output, const std::string& bytes) {
    std::filesystem::path partial = output;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out.flush())
            throw platform::Exception("cannot write " + partial.string());
    }
    std::filesystem::rename(partial, output);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: cardgen <card description> <output resource script> [<picture.bmp>]\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in)
            throw platform::Exception(std::string("cannot read ") + argv[1]);
        const CardDescription card = ParseCardDescription(in, argv[1]);
        // Everything is made before anything is written: a bad picture leaves no outputs behind.
        const bool withPicture = argc == 4;
        const CardResources resources =
            MakeCardResources(card, withPicture ? EncodeRunTable(ReadCardBitmap(argv[3]), argv[3])
                                                : std::vector<std::int32_t>{});
        const std::filesystem::path script = std::filesystem::absolute(argv[2]);
        auto beside = [&](const char* extension) {
            return std::filesystem::path(script).replace_extension(extension);
        };
        WriteWhole(beside(".strings"), resources.Strings);
        CardResourceFiles files;
        files.Strings = beside(".strings").generic_string();
        if (withPicture) {
            WriteWhole(beside(".texts"), resources.Texts);
            WriteWhole(beside(".picture"), resources.Picture);
            WriteWhole(beside(".fields"), resources.Fields);
            files.Texts = beside(".texts").generic_string();
            files.Picture = beside(".picture").generic_string();
            files.Fields = beside(".fields").generic_string();
        }
        WriteWhole(script, CardResourceScript(files));
        if (const std::string note = TransliterationNote(card); !note.empty())
            std::cout << argv[1] << ": " << note << "\n";
    } catch (const std::exception& error) {
        std::cerr << "cardgen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
