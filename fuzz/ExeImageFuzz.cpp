// libFuzzer target: a card file from a stranger, read the way the import reads it (its fields resource and its
// strings) and then walked the whole way. Only EExeError may come out; everything else is a finding.
#include "directory/cards/ExeImage.h"
#include "card/CardStrings.h"
#include "directory/cards/VCGResource.h"
#include "tests/support/ResourceWalk.h"
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// The reader maps files, so each input is written to a file of this process's own.
const std::string& InputPath() {
    static const std::string path = "/dev/shm/vntr-fuzz-" + std::to_string(::getpid()) + ".exe";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(InputPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        TVCGResource card(InputPath());
        const std::optional<std::string> fields = card.Fields();
        exchange::CardOwner([&card](std::int32_t id) { return card.GetString(id); }, fields);
    } catch (const EExeError&) {
    }
    try {
        TExeImage image(InputPath());
        ResourceWalk walk;
        walk.Walk(image.ResourceRoot());
    } catch (const EExeError&) {
    }
    return 0;
}
