// The Win32 data model must be the same in the native and the Windows build: records on disk
// depend on it.
#include <windows.h>
#include <gtest/gtest.h>

namespace types_test {

TEST(Types, Win32DataModel) {
    EXPECT_EQ(sizeof(BYTE), 1u);
    EXPECT_EQ(sizeof(WORD), 2u);
    EXPECT_EQ(sizeof(DWORD), 4u);
    EXPECT_EQ(sizeof(LONG), 4u);
    EXPECT_EQ(sizeof(UINT), 4u);
    EXPECT_EQ(sizeof(BOOL), 4u);
    EXPECT_EQ(sizeof(LONG_PTR), sizeof(void*));
    EXPECT_EQ(sizeof(WPARAM), sizeof(void*));
    EXPECT_EQ(sizeof(SYSTEMTIME), 16u);
    EXPECT_EQ(sizeof(TIME_ZONE_INFORMATION), 172u);
    EXPECT_EQ(sizeof(FILETIME), 8u);
    EXPECT_EQ(sizeof(WIN32_FIND_DATAA), 320u);
    EXPECT_EQ(sizeof(LCID), 4u);
    EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
    // Kernel constants the portable code compares with.
    EXPECT_EQ(WAIT_TIMEOUT, 0x102u);
    EXPECT_EQ(STILL_ACTIVE, 0x103u);
    EXPECT_EQ(INFINITE, 0xFFFFFFFFu);
    EXPECT_EQ(ERROR_ALREADY_EXISTS, 183);
    EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, 0x10u);
    EXPECT_EQ(INVALID_SET_FILE_POINTER, 0xFFFFFFFFu);
}

}  // namespace types_test
