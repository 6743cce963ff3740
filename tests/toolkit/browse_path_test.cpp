// Folder-browse rules: probe paths, written-back folders, buffer folders and free button ids.
#include "SECBrowsePath.h"

#include <gtest/gtest.h>

#include <set>

namespace browse_path_test {

// Both spellings of a drive root, with and without the slash, probe as "C:\*.*" but are written
// back as "C:". Other folders just lose the trailing slash, and empty text stays empty.
TEST(SECBrowsePathTest, ProbeAndWriteBack) {
    struct Case {
        const char* text;
        const char* probe;
        const char* written;
    } cases[] = {
        {"C:\\data\\", "C:\\data", "C:\\data"},
        {"C:\\data", "C:\\data", "C:\\data"},
        {"C:\\", "C:\\*.*", "C:"},
        {"C:", "C:\\*.*", "C:"},
        {"", "", ""},
        {"\\\\server\\share\\", "\\\\server\\share", "\\\\server\\share"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ((LPCTSTR)SECBrowsePath::FolderProbe(c.text), c.probe) << c.text;
        EXPECT_STREQ((LPCTSTR)SECBrowsePath::WithoutTrailingSlash(c.text), c.written) << c.text;
    }
}

TEST(SECBrowsePathTest, FolderFromBuffer) {
    // Offset 7 is the length of "C:\tmp\", so the file name after it is dropped. An offset beyond
    // the text, such as 0xFFFF, leaves the text whole, and a null buffer gives an empty string.
    EXPECT_STREQ((LPCTSTR)SECBrowsePath::FolderFromBuffer("C:\\tmp\\noclose", 7), "C:\\tmp\\");
    EXPECT_STREQ((LPCTSTR)SECBrowsePath::FolderFromBuffer("C:\\tmp", 0xFFFF), "C:\\tmp");
    EXPECT_STREQ((LPCTSTR)SECBrowsePath::FolderFromBuffer("C:", 40), "C:"); // offset past the text
    EXPECT_STREQ((LPCTSTR)SECBrowsePath::FolderFromBuffer(nullptr, 0xFFFF), "");
}

// The search runs downwards from 32767 and takes the first gap: with 32767 and 32765 used it gives
// 32766. Low ids such as 1000 do not affect it.
TEST(SECBrowsePathTest, FreeControlId) {
    struct Case {
        std::set<UINT> used;
        UINT expect;
    } cases[] = {
        {{}, 32767},
        {{32767, 32766}, 32765},
        {{32767, 32765}, 32766},
        {{1000, 1001}, 32767},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SECBrowsePath::FreeControlId([&](UINT id) { return c.used.count(id) != 0; }), c.expect);
    // With every id taken the search still ends, and 0 reports that none was found.
    EXPECT_EQ(SECBrowsePath::FreeControlId([](UINT) { return true; }), 0u);
}

}  // namespace browse_path_test
