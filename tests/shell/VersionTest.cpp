/*
 * Checks that TVersion, given a path, fills its members from that file's version resource, and
 * that a file without one leaves them empty and is reported through the seam. A RecordingSeam is
 * made before the TVersion, whose constructor may already report.
 */
#include "RecordingSeam.h"
#include "directory/version/Version.h"
#include "winui/Application.h"
#include <fstream>
#include <gtest/gtest.h>

using namespace winui;

namespace {

TEST(VersionTest, ReadsTheProgramsOwnBlock) {
    RecordingSeam seam;
    TVersion v(app().ExeName());
    EXPECT_EQ(v.ProductName, "Diravivore Vantoro Directory");
    EXPECT_EQ(v.ProductVersion, "1.0.0.0");
    EXPECT_EQ(v.LegalCopyright, "Copyright (C) 2026 Zezadodeze Vantoro");
    EXPECT_EQ(v.CompanyName, "Zezadodeze Vantoro");
    EXPECT_EQ(v.OriginalFilename, "VNTRDir.exe");
    EXPECT_EQ(v.Comments, "");
    EXPECT_TRUE(seam.Log().empty());
}

TEST(VersionTest, UsesTheFirstTranslationOnly) {
    RecordingSeam seam;
    TVersion v(app().ExeFolder() + "version_two_languages.exe");
    EXPECT_EQ(v.ProductName, "Deutscher Name");
    EXPECT_EQ(v.LegalTrademarks, "Marke");
    // Left empty: a value absent from the first language is not looked up in the second.
    EXPECT_EQ(v.ProductVersion, "");
}

TEST(VersionTest, ReadsASystemLibrary) {
    RecordingSeam seam;
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    TVersion v(std::string(system) + "\\kernel32.dll");
    EXPECT_FALSE(v.FileVersion.empty());
    EXPECT_TRUE(seam.Log().empty());
}

TEST(VersionTest, AFileWithoutVersionIsToldAndLeftEmpty) {
    const std::string path = app().ExeFolder() + "no-version.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read.
    std::ofstream(path) << "plain text";
    for (const std::string& file : {path, app().ExeFolder() + "missing.exe"}) {
        // A new log for each file, so each must give exactly one message.
        RecordingSeam seam;
        TVersion v(file);
        EXPECT_EQ(seam.Log(), (std::vector<std::string>{"Information: No Version resource available."}));
        EXPECT_EQ(v.ProductName + v.ProductVersion + v.LegalCopyright + v.CompanyName, "");
    }
}

} // namespace
