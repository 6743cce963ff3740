// A1 references: column letters, the reference parser, reference text and range builders.
#include <gtest/gtest.h>

#include <string>

#include "GXEngine.h"

namespace formula_reference_test {

namespace {

// Checks the A1 reference functions in both directions, text to numbers and numbers to text, so
// each conversion vouches for the other. Columns are numbered from 0 (A) to 4095 (FAN) and rows
// from 1 to 8388607. The tests move from bare column letters to whole references, then to the
// absolute marks and the sorting of corners, and last to ranges built from numbers and compared in
// pairs.
TEST(FormulaReference, ColumnNamesRoundTrip)
{
    struct Case { int col; const char* name; };
    // The letters count in base 26 with A as 1, less one at the end: FAN is 6*676 + 1*26 + 14 - 1
    // = 4095. The cases sit where the name gains a letter or its first letter changes.
    const Case cases[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"}, {701, "ZZ"},
                          {702, "AAA"}, {4095, "FAN"}};
    for (const Case& c : cases) {
        ASSERT_NE(GXColumnName(c.col), nullptr) << c.col;
        EXPECT_STREQ(GXColumnName(c.col), c.name);
        EXPECT_EQ(GXParseColumn(c.name), c.col) << c.name;
    }
    for (int col = 0; col <= 4095; ++col)
        ASSERT_EQ(GXParseColumn(GXColumnName(col)), col);
    EXPECT_EQ(GXColumnName(4096), nullptr);
    EXPECT_EQ(GXColumnName(-1), nullptr);
    EXPECT_EQ(GXParseColumn("fan"), 4095);
    EXPECT_EQ(GXParseColumn("FAO"), -1);   // 4096
    EXPECT_EQ(GXParseColumn("XFD"), -1);
    // Long enough to overflow a plain integer sum, so the limit has to hold while the letters are
    // still being read.
    EXPECT_EQ(GXParseColumn("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"), -1);
    EXPECT_EQ(GXParseColumn("A1"), -1);
    EXPECT_EQ(GXParseColumn(""), -1);
}

TEST(FormulaReference, ParseAndTextTable)
{
    struct Case {
        const char* text;
        const char* back;  // nullptr: refused
        bool single;
    };
    // All three separators print back as "..", and corners are sorted by row and column
    // separately: C1:A5 has rows 1 to 5 and columns A to C, hence A1..C5.
    const Case cases[] = {
        {"A1", "A1", true},
        {"b7", "B7", true},
        {"$B$3", "$B$3", true},
        {"$AB10", "$AB10", true},
        {"C$5", "C$5", true},
        {"A1:B2", "A1..B2", false},
        {"A1..B2", "A1..B2", false},
        {"A1.B2", "A1..B2", false},
        {"C5:A1", "A1..C5", false},
        {"$C$5:A1", "A1..$C$5", false},
        {"C1:A5", "A1..C5", false},
        {"A8388607", "A8388607", true},
        {"FAN1", "FAN1", true},
        {"A0", nullptr, false},
        {"A8388608", nullptr, false},
        {"FAO1", nullptr, false},
        {"A1...B2", nullptr, false},
        {"A1:", nullptr, false},
        {"1A", nullptr, false},
        {"A1 ", nullptr, false},
        {"$$A1", nullptr, false},
        {"", nullptr, false},
    };
    for (const Case& c : cases) {
        GX_RANGE r = {};
        int ok = GXParseReference(c.text, &r);
        if (!c.back) {
            EXPECT_EQ(ok, 0) << c.text;
            continue;
        }
        ASSERT_EQ(ok, 1) << c.text;
        EXPECT_EQ(GXRangeIsSingle(r), c.single) << c.text;
        ASSERT_NE(GXReferenceText(r), nullptr) << c.text;
        EXPECT_STREQ(GXReferenceText(r), c.back) << c.text;
        // The text reads back to the same range.
        GX_RANGE again = {};
        ASSERT_EQ(GXParseReference(GXReferenceText(r), &again), 1);
        // The third word holds the absolute bits, so comparing the words covers the marks as well
        // as the corners.
        EXPECT_EQ(again.w[0], r.w[0]);
        EXPECT_EQ(again.w[1], r.w[1]);
        EXPECT_EQ(again.w[2], r.w[2]) << c.text;
    }
}

TEST(FormulaReference, AbsoluteBitsAndNormalising)
{
    GX_RANGE r = {};
    ASSERT_EQ(GXParseReference("$B$3", &r), 1);
    EXPECT_TRUE(r.w[2] & GX_R_COL1_ABS);
    EXPECT_TRUE(r.w[2] & GX_R_ROW1_ABS);
    // Swapping corners carries their absolute marks with them.
    ASSERT_EQ(GXParseReference("C$5:$A1", &r), 1);
    // Rows and columns swap independently: row 1 and $A come from the second corner, C and $5 from
    // the first.
    EXPECT_EQ(GXRangeTop(r), 1u);
    EXPECT_EQ(GXRangeBottom(r), 5u);
    EXPECT_EQ(GXRangeLeft(r), 0u);
    EXPECT_EQ(GXRangeRight(r), 2u);
    EXPECT_STREQ(GXReferenceText(r), "$A1..C$5");
}

TEST(FormulaReference, BuildersAndTests)
{
    GX_RANGE c = GXMakeCellRef(10, 27, GX_MR_COL1_ABS);
    EXPECT_STREQ(GXReferenceText(c), "$AB10");
    EXPECT_TRUE(c.w[2] & GX_R_COL2_ABS);  // both corners take the bits of the single form
    // The second corner, row 1 and column 0, sorts to the front and takes its row mark along,
    // which gives A$1.
    GX_RANGE r = GXMakeRange(5, 2, 1, 0, GX_MR_ROW2_ABS);
    EXPECT_STREQ(GXReferenceText(r), "A$1..C5");
    GX_RANGE off = GXMakeRange(0, 5000, 3, 1, 0);  // out-of-limit coordinates become 0
    EXPECT_EQ(GXRangeLeft(off), 0u);
    EXPECT_EQ(GXReferenceText(off), nullptr);  // row 0 has no text

    struct Case { const char* a; const char* b; int overlap; int equal; };
    // Equality ignores the $ marks but tells a single cell from a one-cell range, so B2 differs
    // from B2:B2. Touching is not overlapping: columns C and D share no cell, while A1:A10 and
    // A10:B20 share A10.
    const Case cases[] = {
        {"A1:C3", "B2:D4", 1, 0}, {"A1:C3", "D1:E3", 0, 0}, {"A1:C3", "$A$1:$C$3", 1, 1},
        {"B2", "B2:B2", 1, 0}, {"B2", "$B$2", 1, 1}, {"A1:A10", "A10:B20", 1, 0},
    };
    for (const Case& k : cases) {
        GX_RANGE a = {}, b = {};
        ASSERT_TRUE(GXParseReference(k.a, &a));
        ASSERT_TRUE(GXParseReference(k.b, &b));
        EXPECT_EQ(GXRangeTest(a, b), k.overlap) << k.a << " " << k.b;
        EXPECT_EQ(GXRangeEqual(a, b), k.equal) << k.a << " " << k.b;
    }
}

}  // namespace

}  // namespace formula_reference_test
