// resdump <file>: the string tables of an executable, one line per string, as the reader sees
// them: for each block below the string type, in file order, its text list.
#include "directory/cards/ExeImage.h"
#include "directory/cards/ResourceItem.h"
#include "directory/cards/ResourceList.h"
#include "directory/cards/StringResource.h"
#include <cstdio>
#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: resdump <file>\n";
        return 2;
    }
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY); // strings may hold line ends of their own
#endif
    try {
        TExeImage image(argv[1]);
        for (TResourceItem* type : image.ResourceRoot().CollectItems()) {
            if (type->Identifier() != static_cast<std::uint32_t>(TResourceType::rtString) || !type->HasSubList())
                continue;
            for (TResourceItem* block : type->SubList().CollectItems())
                if (auto* strings = dynamic_cast<TStringResource*>(block))
                    for (const std::string& line : strings->ToTextList())
                        std::cout << line << '\n';
        }
    } catch (const EExeError& error) {
        std::cerr << "resdump: " << error.Message() << "\n";
        return 1;
    }
    return 0;
}
