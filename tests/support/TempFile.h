/*
 * Keeps a file on disk for as long as its object lives: the constructor picks a new path and
 * writes the bytes, and the destructor deletes the file.
 */
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

// A file of given bytes in the temporary folder, removed when the test is done with it.
class TempFile {
public:
    explicit TempFile(std::span<const std::uint8_t> bytes) : path_(NewPath()) { Write(bytes); }
    explicit TempFile(std::string_view text)
        : TempFile(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())) {}
    ~TempFile() {
        // The error_code overload reports failure without throwing, so a file already gone or
        // still open cannot end the test program from a destructor.
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    // A copy would share the path, and the first destroyed would delete the other's file.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    std::string Path() const { return path_.string(); }

private:
    static std::filesystem::path NewPath() {
        static std::atomic<unsigned> counter{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        // The counter separates files made within one clock tick.
        return std::filesystem::temp_directory_path() /
               ("vntr-" + std::to_string(stamp) + "-" + std::to_string(counter++) + ".bin");
    }
    void Write(std::span<const std::uint8_t> bytes) const {
        std::ofstream out(path_, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path path_;
};
