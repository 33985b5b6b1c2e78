#include <windows.h>
#include <gtest/gtest.h>
#include <string>

namespace {

// The manifest every program of ours carries, as this test program carries it too.
std::string OwnManifest() {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    if (!found)
        return {};
    const auto* text = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
    return std::string(text, SizeofResource(nullptr, found));
}

// Themed controls: the manifest brings the common controls of version 6, the side-by-side assembly, into the
// process instead of the system folder's version 5.
TEST(ManifestTest, TheProgramRunsWithTheCommonControlsOfVersionSix) {
    // Loaded by name, as the programs load it: the process's manifest says which one that is.
    HMODULE controls = LoadLibraryW(L"comctl32.dll");
    ASSERT_TRUE(controls);
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(controls, path, MAX_PATH);
    CharLowerW(path);
    const std::wstring loaded = path;
    const wchar_t* const assembly = L"\\winsxs\\x86_microsoft.windows.common-controls_6595b64144ccf1df_6.";
    EXPECT_NE(loaded.find(assembly), std::wstring::npos) << std::string(loaded.begin(), loaded.end());
}

TEST(ManifestTest, DeclaresWindowsSevenToElevenUtf8AndNoExecutionLevel) {
    const std::string manifest = OwnManifest();
    for (const char* id : {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
                           "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"})
        EXPECT_NE(manifest.find(std::string("<supportedOS Id=\"") + id + "\"/>"), std::string::npos) << id;
    EXPECT_NE(manifest.find(">UTF-8</activeCodePage>"), std::string::npos);
    EXPECT_EQ(manifest.find("requestedExecutionLevel"), std::string::npos);
    EXPECT_EQ(GetACP(), 65001u);
}

// Windows stretches the windows of a program that declares nothing, blurring every letter. Wine treats every
// program as aware of each screen's resolution, so only the declaration itself can be checked here.
TEST(ManifestTest, DeclaresPerMonitorResolutionWithTheOlderFallbacks) {
    const std::string manifest = OwnManifest();
    EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos);
    EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos);
}

} // namespace
