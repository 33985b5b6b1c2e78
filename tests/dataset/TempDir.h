/*
 * Makes folder names from the process id and a counter that all instances share, so tests in one
 * process or in parallel ones get different folders.
 */
#pragma once
#include <filesystem>
#include <string>

// A fresh folder for one test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir() {
        static int counter = 0;
        const auto base = std::filesystem::temp_directory_path();
        for (;;) {
            path_ = base / ("vntr-test-" + std::to_string(Pid()) + "-" + std::to_string(++counter));
            // False means the folder already exists, so the loop tries the next number.
            if (std::filesystem::create_directory(path_))
                break;
        }
    }
    ~TempDir() {
        std::error_code ignored;
        // With an error_code, a file that cannot be removed does not make the destructor throw.
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    static long Pid();
    std::filesystem::path path_;
};
