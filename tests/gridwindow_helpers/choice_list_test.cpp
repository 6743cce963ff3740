// Choice lists of combo-box cells: line extraction, TAB fields, search and sort.
#include <gtest/gtest.h>

#include <cstring>

#include "GXChoiceList.h"

namespace choice_list_test {

namespace {

TEST(ChoiceList, ExtractLine)
{
    struct Case { const char* text; const char* line; const char* rest; int pos; } cases[] = {
        {"one\r\ntwo", "one", "two", 3},
        {"one\ntwo", "one", "two", 3},
        {"one\rtwo", "one", "two", 3},          // a lone CR ends a line
        {"one\r\n\r\ntwo", "one", "\r\ntwo", 3}, // one separator at a time
        {"\r\ntwo", "", "two", 0},
        {"one\n\rtwo", "one", "\rtwo", 3},       // LF CR is two separators
        {"only", "only", "", -1},
        {"", "", "", -1},
        {"end\r", "end", "", 3},
    };
    for (const Case& c : cases) {
        CString text = c.text, line = "stale";
        EXPECT_EQ(GXExtractLine(text, line), c.pos) << c.text;
        EXPECT_STREQ((LPCTSTR)line, c.line) << c.text;
        EXPECT_STREQ((LPCTSTR)text, c.rest) << c.text;
    }
}

TEST(ChoiceList, TabFieldFitsItsBuffer)
{
    struct Case { const char* line; int field; int size; const char* expected; } cases[] = {
        {"a\tbb\tccc", 0, 16, "a"},
        {"a\tbb\tccc", 1, 16, "bb"},
        {"a\tbb\tccc", 2, 16, "ccc"},
        {"a\tbb", 2, 16, ""},          // fewer fields
        {"a\t\tc", 1, 16, ""},         // an empty field
        {"a\t\tc", 2, 16, "c"},
        {"abcdef", 0, 4, "abc"},       // truncated with room for the terminator
        {"abcdef", 0, 7, "abcdef"},
        {"abcdef", 0, 1, ""},
        {"x\tlong field\r\nnext\tline", 1, 32, "long field"}, // a line end ends the field
        {"x\r\ny\tz", 1, 16, ""},      // fields do not run into the next line
        {"a\tb", -1, 16, ""},
    };
    for (const Case& c : cases) {
        char buf[40];
        std::memset(buf, '#', sizeof buf);
        GXGetTabField(c.line, c.field, buf, c.size);
        EXPECT_STREQ(buf, c.expected) << c.line << " field " << c.field;
        for (int i = c.size; i < (int)sizeof buf; i++)
            ASSERT_EQ(buf[i], '#') << "written past the buffer: " << c.line << " size " << c.size;
    }
    char untouched = '#';
    GXGetTabField("abc", 0, &untouched, 0);
    EXPECT_EQ(untouched, '#');
}

const char kFruit[] = "ID\tName\r\n1\tApples\r\n2\tPears\r\n3\tapricots\r\n";

TEST(ChoiceList, FindByField)
{
    struct Case { const char* text; int field; BOOL title; BOOL exact; int result; const char* line; } cases[] = {
        {"Ap", 1, TRUE, FALSE, 0, "1\tApples"},          // prefix of a field
        {"Ap", 1, TRUE, TRUE, -1, ""},                   // not the whole field
        {"pears", 1, TRUE, TRUE, 1, "2\tPears"},         // ignoring case
        {"APR", 1, TRUE, FALSE, 2, "3\tapricots"},
        {"2", 0, TRUE, TRUE, 1, "2\tPears"},
        {"Name", 1, TRUE, TRUE, -1, ""},                 // the title line is no choice
        {"Name", 1, FALSE, TRUE, 0, "ID\tName"},         // unless there is none
        {"2", 0, FALSE, TRUE, 2, "2\tPears"},
        {"Apples", 2, TRUE, FALSE, -1, ""},              // no such field
        {"1\tapp", -1, TRUE, FALSE, 0, "1\tApples"},     // whole lines
    };
    for (const Case& c : cases) {
        CString line = "stale";
        EXPECT_EQ(GXFindInChoiceList(c.text, c.field, kFruit, c.title, line, c.exact), c.result) << c.text;
        EXPECT_STREQ((LPCTSTR)line, c.line) << c.text;
    }
    CString line;
    EXPECT_EQ(GXFindInChoiceList("x", 0, "", FALSE, line, FALSE), -1);
    EXPECT_EQ(GXFindInChoiceList("x", 0, NULL, FALSE, line, FALSE), -1);
}

// Fields are compared whole: lines differing only after 127 characters stay apart. An exact
// search takes the line written exactly so before one differing only in case.
TEST(ChoiceList, FindComparesWholeFieldsAndExactCaseFirst)
{
    const CString strList = "x\r\n" + CString('a', 127) + "\r\n" + CString('a', 200) + "\r\n" + CString('a', 199) + "b";
    CString line;
    EXPECT_EQ(GXFindInChoiceList(CString('a', 127), 0, strList, FALSE, line, TRUE), 1);
    EXPECT_EQ(GXFindInChoiceList(CString('a', 200), 0, strList, FALSE, line, TRUE), 2);
    EXPECT_EQ(line.GetLength(), 200);
    EXPECT_EQ(GXFindInChoiceList(CString('a', 199) + "b", 0, strList, FALSE, line, TRUE), 3);
    EXPECT_EQ(GXFindInChoiceList(CString('a', 128), 0, strList, FALSE, line, TRUE), -1);
    EXPECT_EQ(GXFindInChoiceList(CString('a', 128), 0, strList, FALSE, line, FALSE), 2);
    const char kTwins[] = "k\ta\r\nK\tA\r\nabc\tz";
    EXPECT_EQ(GXFindInChoiceList("K", 0, kTwins, FALSE, line, TRUE), 1);
    EXPECT_EQ(GXFindInChoiceList("A", 1, kTwins, FALSE, line, TRUE), 1);
    EXPECT_EQ(GXFindInChoiceList("a", 1, kTwins, FALSE, line, TRUE), 0);
    EXPECT_EQ(GXFindInChoiceList("ABC", 0, kTwins, FALSE, line, TRUE), 2) << "case-blind when none is written so";
    EXPECT_EQ(GXFindInChoiceList("K", 0, kTwins, FALSE, line, FALSE), 0) << "a beginning is found case-blind";
}

TEST(ChoiceList, Sort)
{
    struct Case { const char* list; int field; BOOL title; const char* sorted; } cases[] = {
        {kFruit, 1, TRUE, "ID\tName\r\n1\tApples\r\n2\tPears\r\n3\tapricots\r\n"}, // byte order: upper case first
        {"c\t1\r\na\t3\r\nb\t2", 1, FALSE, "c\t1\r\nb\t2\r\na\t3"},
        {"c\t1\r\na\t3\r\nb\t2", -1, FALSE, "a\t3\r\nb\t2\r\nc\t1"},
        {"T\r\nz\r\ny", -1, TRUE, "T\r\ny\r\nz"},       // the title stays first
        {"b\tx\r\na\tx\r\nc\tw", 1, FALSE, "c\tw\r\nb\tx\r\na\tx"}, // equal keys keep their order
        {"b\na\rc", -1, FALSE, "a\r\nb\r\nc"},           // any line end, joined by CR LF
        {"", -1, FALSE, ""},
        {"T\r\n", -1, TRUE, "T\r\n"},
    };
    for (const Case& c : cases) {
        CString list = c.list;
        GXSortChoiceList(list, c.field, c.title);
        EXPECT_STREQ((LPCTSTR)list, c.sorted) << c.list;
    }
}

} // namespace

}  // namespace choice_list_test
