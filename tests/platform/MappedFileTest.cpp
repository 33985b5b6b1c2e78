/*
 * Tests the mapping of a file into memory: its contents, the message for each step that can fail,
 * and on Windows what other handles may do meanwhile. Temporary files supply the data, and
 * FailureOf turns the outcome of opening into text that can be compared.
 */
#include "platform/MappedFile.h"
#include "tests/support/TempDir.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

std::string FailureOf(const std::string& path) {
    try {
        platform::MappedFile file(path);
    } catch (const platform::MappedFileError& error) {
        return error.Message();
    }
    return "opened";
}

TEST(MappedFile, MapsTheWholeFile) {
    // 70000 bytes span many pages and pass 64 KB. The pattern repeats after 256 bytes; byte 300 is
    // 2100 modulo 256, or 52.
    std::vector<std::uint8_t> bytes(70000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    TempFile temp(bytes);
    platform::MappedFile file(temp.Path());
    ASSERT_EQ(file.Bytes().size(), bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), file.Bytes().begin()));
}

TEST(MappedFile, ReportsWhichStepFailed) {
    // An empty file opens, but Windows cannot create a mapping of length zero, so the second step
    // fails.
    const TempFile empty(std::string_view{});
    const std::string missing = (std::filesystem::temp_directory_path() / "vntr-no-such-file.exe").string();
    const std::string folder = std::filesystem::temp_directory_path().string();
    EXPECT_EQ(FailureOf(missing), "Couldn't open: " + missing);
    EXPECT_EQ(FailureOf(""), "Couldn't open: ");
    EXPECT_EQ(FailureOf(folder), "Couldn't open: " + folder);
    EXPECT_EQ(FailureOf(empty.Path()), "CreateFileMapping failed");
}

#ifdef _WIN32
// While mapped, the file may be read by others but not written.
TEST(MappedFile, LetsOthersReadButNotWrite) {
    TempFile temp(std::string_view("MZ card"));
    platform::MappedFile file(temp.Path());
    HANDLE reader = CreateFileA(temp.Path().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    if (reader != INVALID_HANDLE_VALUE)
        CloseHandle(reader);
    // This handle shares both reading and writing, so a refusal can come only from the sharing
    // mode of the mapped file.
    HANDLE writer = CreateFileA(temp.Path().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    if (writer != INVALID_HANDLE_VALUE)
        CloseHandle(writer);
}
#endif

} // namespace
