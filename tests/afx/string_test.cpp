/*
 * Checks CString against fixed expectations for in-place edits, slicing, searching, comparison,
 * construction, raw buffer access, growth and moves. The edits are table-driven: a row of kEdits
 * becomes one EditTable test, which builds a string from the start text, runs the row's lambda on
 * it, and compares the text, the length and the returned number. The remaining tests build their
 * own strings, so nothing carries over between tests and their order does not matter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "qelafx/string.h"

namespace {

// One edit applied to a start value, and the text it must leave (plus the returned number).
struct EditCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* start;
    // Changes the string in place. Rows whose call gives no number to check return 0 themselves.
    std::function<int(CString&)> edit;
    const char* expected;
    // A count of changes for Replace and Remove, but the new length for Insert and Delete:
    // Delete(1, 2) on "abcdef" gives 4, not 2.
    int expectedResult;
};

class EditTable : public ::testing::TestWithParam<EditCase> {};

// The length is checked apart from the text, because an edit could leave the right characters and
// terminator but a stale stored length. The strlen means that an expected text cannot contain an
// embedded NUL.
TEST_P(EditTable, LeavesExpectedText)
{
    const EditCase& c = GetParam();
    CString s(c.start);
    int result = c.edit(s);
    EXPECT_STREQ(c.expected, (LPCTSTR)s);
    EXPECT_EQ((int)std::strlen(c.expected), s.GetLength());
    EXPECT_EQ(c.expectedResult, result);
}

// Rows worth knowing before a change: "aa" in "aaaa" is found at 0 and 2 but not at 1, so two
// replacements give "bb"; replacing a character by itself counts 0; positions outside the text are
// clamped for Insert and a no-op for Delete. In AppendSelf, AppendOwnTail and AssignOwnTail the
// source lies in the string's own buffer, so it must stay readable until it has been copied, even
// if the buffer grows.
const EditCase kEdits[] = {
    {"ReplaceChar", "a-b-c", [](CString& s) { return s.Replace('-', '+'); }, "a+b+c", 2},
    {"ReplaceSameChar", "aaa", [](CString& s) { return s.Replace('a', 'a'); }, "aaa", 0},
    {"ReplaceLonger", "a.b.c", [](CString& s) { return s.Replace(".", "::"); }, "a::b::c", 2},
    {"ReplaceShorter", "xxyyxx", [](CString& s) { return s.Replace("xx", "z"); }, "zyyz", 2},
    {"ReplaceWithEmpty", "abcabc", [](CString& s) { return s.Replace("b", ""); }, "acac", 2},
    {"ReplaceNonOverlapping", "aaaa", [](CString& s) { return s.Replace("aa", "b"); }, "bb", 2},
    {"ReplaceEmptyPattern", "abc", [](CString& s) { return s.Replace("", "x"); }, "abc", 0},
    {"ReplaceNoHit", "abc", [](CString& s) { return s.Replace("z", "x"); }, "abc", 0},
    {"Remove", "a b c ", [](CString& s) { return s.Remove(' '); }, "abc", 3},
    {"InsertChar", "ac", [](CString& s) { return s.Insert(1, 'b'); }, "abc", 3},
    {"InsertPastEnd", "ab", [](CString& s) { return s.Insert(10, "cd"); }, "abcd", 4},
    {"InsertNegative", "cd", [](CString& s) { return s.Insert(-3, "ab"); }, "abcd", 4},
    {"Delete", "abcdef", [](CString& s) { return s.Delete(1, 2); }, "adef", 4},
    {"DeleteDefaultCount", "abc", [](CString& s) { return s.Delete(0); }, "bc", 2},
    {"DeletePastEnd", "abcdef", [](CString& s) { return s.Delete(4, 100); }, "abcd", 4},
    {"DeleteOutside", "abc", [](CString& s) { return s.Delete(5, 1); }, "abc", 3},
    {"TrimRight", " \t x \r\n", [](CString& s) { s.TrimRight(); return 0; }, " \t x", 0},
    {"TrimLeft", " \t x \n", [](CString& s) { s.TrimLeft(); return 0; }, "x \n", 0},
    {"Trim", "  x y  ", [](CString& s) { s.Trim(); return 0; }, "x y", 0},
    {"TrimAllSpace", "   ", [](CString& s) { s.Trim(); return 0; }, "", 0},
    {"TrimRightChar", "x00", [](CString& s) { s.TrimRight('0'); return 0; }, "x", 0},
    {"TrimLeftChar", "00x0", [](CString& s) { s.TrimLeft('0'); return 0; }, "x0", 0},
    {"TrimChar", "**x**", [](CString& s) { s.Trim('*'); return 0; }, "x", 0},
    {"TrimRightSet", "x.;,", [](CString& s) { s.TrimRight(".,;"); return 0; }, "x", 0},
    {"TrimLeftSet", "-+x", [](CString& s) { s.TrimLeft("+-"); return 0; }, "x", 0},
    {"TrimSet", "<<x>>", [](CString& s) { s.Trim("<>"); return 0; }, "x", 0},
    {"MakeUpper", "abc-XYZ-\xe4", [](CString& s) { s.MakeUpper(); return 0; }, "ABC-XYZ-\xe4", 0},
    {"MakeLower", "ABC-xyz-\xc4", [](CString& s) { s.MakeLower(); return 0; }, "abc-xyz-\xc4", 0},
    {"MakeReverse", "abc", [](CString& s) { s.MakeReverse(); return 0; }, "cba", 0},
    {"SetAt", "abc", [](CString& s) { s.SetAt(1, 'X'); return 0; }, "aXc", 0},
    {"AppendSelf", "ab", [](CString& s) { s += s; return 0; }, "abab", 0},
    {"AppendOwnTail", "abcd", [](CString& s) { s += (LPCTSTR)s + 2; return 0; }, "abcdcd", 0},
    {"AssignOwnTail", "abcd", [](CString& s) { s = (LPCTSTR)s + 1; return 0; }, "bcd", 0},
    {"Empty", "abc", [](CString& s) { s.Empty(); return 0; }, "", 0},
};
INSTANTIATE_TEST_SUITE_P(Edits, EditTable, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<EditCase>& i) { return std::string(i.param.name); });

// The slice is taken while the table is built; expr only labels a failure.
struct SliceCase {
    const char* expr;
    CString actual;
    const char* expected;
};

// A negative count gives an empty string and a count too large stops at the end. A negative start
// in Mid becomes 0 without shortening the count: Mid(-1,2) is "he", not "h".
TEST(CString, SlicesClampOutOfRangeArguments)
{
    CString s("hello");
    const SliceCase cases[] = {
        {"Left(2)", s.Left(2), "he"},
        {"Left(99)", s.Left(99), "hello"},
        {"Left(-1)", s.Left(-1), ""},
        {"Right(3)", s.Right(3), "llo"},
        {"Right(99)", s.Right(99), "hello"},
        {"Right(-2)", s.Right(-2), ""},
        {"Mid(1,3)", s.Mid(1, 3), "ell"},
        {"Mid(1)", s.Mid(1), "ello"},
        {"Mid(4,10)", s.Mid(4, 10), "o"},
        {"Mid(5)", s.Mid(5), ""},
        {"Mid(9,1)", s.Mid(9, 1), ""},
        {"Mid(-1,2)", s.Mid(-1, 2), "he"},
    };
    for (const SliceCase& c : cases)
        EXPECT_STREQ(c.expected, (LPCTSTR)c.actual) << c.expr;
}

TEST(CString, FindFamily)
{
    CString s("abcabc");
    EXPECT_EQ(1, s.Find('b'));
    // The start index is included in the search, and the result counts from the beginning of the
    // string, not from the start index.
    EXPECT_EQ(4, s.Find('b', 2));
    EXPECT_EQ(-1, s.Find('b', 5));
    EXPECT_EQ(-1, s.Find('b', 100));
    EXPECT_EQ(-1, s.Find('z'));
    EXPECT_EQ(2, s.Find("ca"));
    EXPECT_EQ(3, s.Find("abc", 1));
    EXPECT_EQ(-1, s.Find("abc", 7));
    // An empty pattern matches at once at 0, while an empty set in FindOneOf below matches
    // nothing.
    EXPECT_EQ(0, s.Find(""));
    EXPECT_EQ(4, s.ReverseFind('b'));
    EXPECT_EQ(-1, s.ReverseFind('z'));
    // The earliest position in the string wins, not the order of the set: 'b' at 1 comes before
    // 'c' at 2, though "xcb" lists 'c' first.
    EXPECT_EQ(1, s.FindOneOf("xcb"));
    EXPECT_EQ(-1, s.FindOneOf("xyz"));
    EXPECT_EQ(-1, s.FindOneOf(""));
}

TEST(CString, ComparisonsAndOperators)
{
    CString a("apple"), b("Banana"), a2("APPLE");
    EXPECT_LT(a.Compare("b"), 0);
    EXPECT_GT(a.Compare(b), 0); // byte order: 'a' > 'B'
    EXPECT_EQ(0, a.CompareNoCase(a2));
    EXPECT_LT(a.CompareNoCase(b), 0);
    // '_' (0x5F) lies between 'A' (0x41) and 'a' (0x61), so folding to upper case would turn this
    // result round.
    EXPECT_LT(CString("_").CompareNoCase("A"), 0); // folds to lower case, as the runtime does
    EXPECT_EQ(0, a.Collate("apple"));
    EXPECT_TRUE(a == "apple");
    EXPECT_TRUE("apple" == a);
    EXPECT_TRUE(a != a2);
    EXPECT_TRUE(b < a);
    EXPECT_TRUE(a > "Zoo");
    EXPECT_TRUE(a <= CString("apple"));
    EXPECT_TRUE("b" >= a);
    EXPECT_STREQ("apple-Banana", (LPCTSTR)(a + '-' + b));
    EXPECT_STREQ(">apple", (LPCTSTR)('>' + a));
    EXPECT_STREQ("xapple", (LPCTSTR)("x" + a));
    EXPECT_STREQ("applex", (LPCTSTR)(a + "x"));
}

TEST(CString, ConstructionAndCopiesAreIndependent)
{
    CString empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_STREQ("", (LPCTSTR)empty);
    // The cast picks the narrow-string constructor; a null pointer must give an empty string.
    EXPECT_STREQ("", (LPCTSTR)CString((LPCSTR)NULL));
    EXPECT_STREQ("xxx", (LPCTSTR)CString('x', 3));
    EXPECT_STREQ("", (LPCTSTR)CString('x', 0));
    EXPECT_STREQ("ab", (LPCTSTR)CString("abc", 2));
    // 0xE9 is expected as the single byte \xe9, and 0x4E2D, which has no counterpart there, as
    // '?'.
    static const WCHAR wide[] = {'h', 0xE9, 0x4E2D, 0};
    EXPECT_STREQ("h\xe9?", (LPCTSTR)CString(wide));

    CString original("shared");
    // Writing to the copy must leave the original alone, whether or not the two share storage
    // until then.
    CString copy(original);
    copy.SetAt(0, 'S');
    EXPECT_STREQ("shared", (LPCTSTR)original);
    CString assigned;
    assigned = original;
    assigned += "!";
    EXPECT_STREQ("shared", (LPCTSTR)original);
    EXPECT_STREQ("shared!", (LPCTSTR)assigned);
    EXPECT_EQ('h', original[1]);
    EXPECT_EQ('h', original.GetAt(1));
}

TEST(CString, EmbeddedNulKeepsLengthButComparesAsText)
{
    // The explicit length is needed, since a plain literal would end at the NUL and give "a".
    CString s("a\0b", 3);
    EXPECT_EQ(3, s.GetLength());
    EXPECT_EQ('b', s[2]);
    CString t("a");
    EXPECT_FALSE(s == t); // lengths differ
    EXPECT_EQ(0, s.Compare(t));
}

TEST(CString, BufferRoundTrips)
{
    CString s("abc");
    // Room for 10 characters plus the terminator, as the strcpy below writes 11 bytes.
    char* p = s.GetBuffer(10);
    EXPECT_STREQ("abc", p); // contents survive
    std::strcpy(p, "0123456789");
    s.ReleaseBuffer();
    EXPECT_EQ(10, s.GetLength());
    EXPECT_STREQ("0123456789", (LPCTSTR)s);

    // The NUL written at index 3 is what the argument-less ReleaseBuffer measures, so the length
    // drops from 10 to 3.
    p = s.GetBuffer(0);
    p[3] = '\0';
    s.ReleaseBuffer();
    EXPECT_STREQ("012", (LPCTSTR)s);

    p = s.GetBuffer(4);
    std::memcpy(p, "wxyz", 4);
    // The memcpy wrote no terminator, so the length must be passed in; of "wxyz" two characters
    // stay.
    s.ReleaseBuffer(2);
    EXPECT_STREQ("wx", (LPCTSTR)s);

    CString e;
    p = e.GetBuffer(0); // an empty string still hands out a writable buffer
    p[0] = '\0';
    e.ReleaseBuffer();
    EXPECT_TRUE(e.IsEmpty());

    CString sized;
    // The length is 5 at once, and the text is read below before any ReleaseBuffer.
    p = sized.GetBufferSetLength(5);
    std::memcpy(p, "12345", 5);
    EXPECT_EQ(5, sized.GetLength());
    EXPECT_STREQ("12345", (LPCTSTR)sized);
    sized.ReleaseBuffer(3);
    sized.FreeExtra();
    EXPECT_STREQ("123", (LPCTSTR)sized);
}

// One-character appends make the buffer grow many times. A stray NUL would cut the text short in
// the final comparison with the reference.
TEST(CString, ManyAppendsStayCorrect)
{
    CString s;
    std::string reference;
    for (int i = 0; i < 5000; ++i) {
        char c = (char)('a' + i % 26);
        s += c;
        reference += c;
    }
    s += CString("end");
    reference += "end";
    EXPECT_EQ(reference, std::string((LPCTSTR)s));
}

TEST(CString, MoveLeavesSourceEmpty)
{
    CString a("moved");
    CString b(std::move(a));
    EXPECT_STREQ("moved", (LPCTSTR)b);
    // A moved-from CString is promised to be empty, and the next line assigns to it again.
    EXPECT_TRUE(a.IsEmpty());
    a = std::move(b);
    EXPECT_STREQ("moved", (LPCTSTR)a);
    EXPECT_STREQ("", (LPCTSTR)b);
}

} // namespace
