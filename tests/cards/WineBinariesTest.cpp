// Wine's own 32-bit programs and libraries: hundreds of real PE files made by another linker.
// Each one opens and walks, or fails with an EExeError; nothing else may happen.
#include "directory/cards/ExeImage.h"
#include "directory/cards/VCGResource.h"
#include "tests/support/ResourceWalk.h"
#include <gtest/gtest.h>
#include <filesystem>

namespace {

TEST(WineBinaries, EveryOneOpensOrFailsWithAnExeError) {
    std::size_t files = 0, walked = 0, items = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VNTR_WINE_PE_DIR)) {
        if (!entry.is_regular_file())
            continue;
        const std::string path = entry.path().string();
        ++files;
        try {
            TExeImage image(path);
            ResourceWalk walk;
            walk.Walk(image.ResourceRoot());
            items += walk.items;
            ++walked;
            TVCGResource card(path);
            for (const TCardString& s : CardStringId)
                card.GetString(s.Id);
        } catch (const EExeError&) {
            // Not an executable, or one without resources: a clean refusal.
        } catch (const std::exception& error) {
            ADD_FAILURE() << path << ": " << error.what();
        }
    }
    std::cout << files << " files, " << walked << " with resources walked, " << items << " items\n";
    EXPECT_GT(files, 500u);
    EXPECT_GT(walked, 300u);
}

} // namespace
