#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

// A fresh folder for one test, removed with everything in it afterwards. The process id keeps
// parallel test programs apart.
class TempDir {
public:
    TempDir() {
        static int counter = 0;
        const auto base = std::filesystem::temp_directory_path();
        for (;;) {
            path_ = base / ("vntr-test-" + std::to_string(Pid()) + "-" + std::to_string(++counter));
            if (std::filesystem::create_directory(path_))
                break;
        }
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }

    // Writes a file of these bytes in the folder and returns its path.
    std::string Write(const std::string& name, std::span<const std::uint8_t> bytes) const {
        const std::string path = File(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::string Write(const std::string& name, std::string_view text) const {
        return Write(name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }

private:
    static long Pid() {
#ifdef _WIN32
        return _getpid();
#else
        return getpid();
#endif
    }

    std::filesystem::path path_;
};

// One file of given bytes in a folder of its own, both removed when the test is done with them.
class TempFile {
public:
    explicit TempFile(std::span<const std::uint8_t> bytes) : path_(dir_.Write("file.bin", bytes)) {}
    explicit TempFile(std::string_view text) : path_(dir_.Write("file.bin", text)) {}

    const std::string& Path() const { return path_; }

private:
    TempDir dir_;
    std::string path_;
};
