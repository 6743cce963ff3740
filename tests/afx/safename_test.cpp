/*
 * Checks QelIsSafeFileName against a table of names and, separately, with null arguments. Each row
 * carries the verdict and the exact reason text, and one loop compares both with what the function
 * gives. The reason string starts with a marker value, so an accepted name also proves that the
 * function leaves the string alone on success. The comparisons are EXPECT checks, so a failing row
 * does not stop the rest.
 */
#include <gtest/gtest.h>

#include "qelsafename.h"

namespace {

struct NameCase {
    const char* name;
    bool safe;
    const char* why;  // the reason given for a refused name
};

// Device names match in either case and by the part before the dot, less trailing spaces: "NUL
// .txt" is refused, while COM10 (two digits) and LPTX (no digit) pass. "../x" breaks two rules and
// must report the separator, so that check has to win over the one for "..".
const NameCase kNames[] = {
    {"app01_PRD_00", true, ""},
    {"sapprd.example.com", true, ""},
    {"host-1 blade", true, ""},
    {"console", true, ""},
    {"COM10", true, ""},
    {"LPTX", true, ""},
    {"NULL", true, ""},
    {"", false, "is empty"},
    {"../x", false, "contains the path separator '/'"},
    {"..\\..\\esc", false, "contains the path separator '\\'"},
    {"a/b", false, "contains the path separator '/'"},
    {"..", false, "contains \"..\""},
    {"x..", false, "contains \"..\""},
    {"C:evil", false, "contains the character ':', which a file name cannot hold"},
    {"a*b", false, "contains the character '*', which a file name cannot hold"},
    {"a|b", false, "contains the character '|', which a file name cannot hold"},
    {"a\"b", false, "contains the character '\"', which a file name cannot hold"},
    {"tab\there", false, "contains the control character 0x09"},
    {"new\nline", false, "contains the control character 0x0A"},
    {"del\x7f", false, "contains the control character 0x7F"},
    {"NUL", false, "is a device name"},
    {"nul", false, "is a device name"},
    {"Con", false, "is a device name"},
    {"PRN", false, "is a device name"},
    {"aux.rec", false, "is a device name"},
    {"NUL .txt", false, "is a device name"},
    {"COM1", false, "is a device name"},
    {"lpt9", false, "is a device name"},
    {"COM0", false, "is a device name"},
    {"COM\xB9", false, "is a device name"},
    {"CONIN$", false, "is a device name"},
    {"conout$.log", false, "is a device name"},
};

TEST(SafeFileName, TableOfNames)
{
    for (const NameCase& c : kNames) {
        CString why("untouched");
        BOOL safe = QelIsSafeFileName(c.name, &why);
        EXPECT_EQ(c.safe, safe != FALSE) << "name \"" << c.name << "\"";
        if (c.safe)
            EXPECT_STREQ("untouched", (LPCSTR)why) << "name \"" << c.name << "\"";
        else
            EXPECT_STREQ(c.why, (LPCSTR)why) << "name \"" << c.name << "\"";
    }
}

TEST(SafeFileName, NullNameAndNoReasonWanted)
{
    // The reason pointer is optional for both verdicts; a null name is refused.
    EXPECT_FALSE(QelIsSafeFileName(nullptr, nullptr));
    EXPECT_FALSE(QelIsSafeFileName("../x", nullptr));
    EXPECT_TRUE(QelIsSafeFileName("app01_PRD_00", nullptr));
}

} // namespace
