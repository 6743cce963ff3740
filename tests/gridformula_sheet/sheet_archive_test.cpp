// The archive form of a formula sheet: exact bytes, round trips, and loading that checks every
// record before it replaces anything.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "CGXCellStyleAttachment.h"
#include "SheetFixture.h"

namespace sheet_archive_test {

using gridtest::Bytes;
using gridtest::SheetTest;

namespace {

// Exercises how a formula sheet is stored and loaded by turning sheets into byte vectors and back.
// StoreSheet and LoadSheet run the sheet's own Serialize, while Head, PutCell, PutDouble and
// PutText build an archive by hand in the same field order. A complete archive is the head, then
// cell records that each open with a byte 1, then a closing byte 0. The tests compare stored bytes
// with a hand-built archive, load a store into a second sheet, or feed in altered records and
// check what the fixture's sheet holds afterwards.
Bytes StoreSheet(CGXFormulaSheet& s)
{
    return gridtest::Store([&](CArchive& ar) { s.Serialize(ar); });
}

// Replaces the contents of s with the archive in b. An exception raised while reading passes
// through to the caller, which the refusal test relies on to learn its cause.
void LoadSheet(CGXFormulaSheet& s, const Bytes& b)
{
    gridtest::Load(b, [&](CArchive& ar) { s.Serialize(ar); });
}

// A sheet stores the same bytes twice, and its load (into copy) stores them again, twice.
void ExpectTheSameBytesEveryStore(CGXFormulaSheet& s, CGXFormulaSheet& copy)
{
    // The first store is the reference for all the others. Storing s again shows that storing
    // changes nothing that is itself stored; the two stores of copy show the same for a loaded
    // sheet. The caller keeps copy loaded, so it can go on to compare cells.
    const Bytes first = StoreSheet(s);
    EXPECT_EQ(StoreSheet(s), first);
    LoadSheet(copy, first);
    EXPECT_EQ(StoreSheet(copy), first);
    EXPECT_EQ(StoreSheet(copy), first);
}

// Version, the data part of an empty store, the five settings and the names: what precedes the
// cells.
Bytes Head(unsigned iterations, const std::vector<const char*>& names)
{
    Bytes b;
    gridtest::Put16(b, 1);
    // The data part is produced by serializing an empty CGXData, not spelled out, so the head
    // follows that class's own form.
    Bytes data = gridtest::Store([](CArchive& ar) {
        CGXData d;
        d.Serialize(ar);
    });
    b.insert(b.end(), data.begin(), data.end());
    // The iteration limit is the first of the five settings; the other four are written as 0. A
    // sheet compared with this head may therefore differ from a new one only in its limit and
    // names.
    gridtest::Put16(b, iterations);
    for (int i = 0; i < 4; i++)
        gridtest::Put16(b, 0);
    // Names travel as an MFC string array with entries of the form "Top=A1". The strings are not
    // checked here, so a test can pass malformed entries to the loader.
    Bytes list = gridtest::Store([&](CArchive& ar) {
        CStringArray a;
        for (const char* n : names)
            a.Add(n);
        a.Serialize(ar);
    });
    b.insert(b.end(), list.begin(), list.end());
    return b;
}

// Writes the fixed part of a cell record; the caller must append what its type and kind call for,
// a formula's text first and then the value. Rows count from 1 but columns from 0, so row 1,
// column 1 here is B1, which the sheet's methods address as (1, 2).
void PutCell(Bytes& b, unsigned type, unsigned kind, unsigned bits, unsigned long row, unsigned long col)
{
    b.push_back(1);
    b.push_back((unsigned char)type);
    b.push_back((unsigned char)kind);
    b.push_back((unsigned char)bits);
    gridtest::Put32(b, row);
    gridtest::Put32(b, col);
    gridtest::Put16(b, 0);  // no own style
}

void PutDouble(Bytes& b, double d)
{
    // The eight bytes are copied as they lie in memory, so the value keeps every bit, and the byte
    // order is that of the machine running the test.
    unsigned char raw[8];
    std::memcpy(raw, &d, 8);
    b.insert(b.end(), raw, raw + 8);
}

// A string of any length in the archive's string form (embedded NULs included).
void PutText(Bytes& b, const std::string& s)
{
    // A length up to 254 takes one byte. From 255 on, the byte 0xFF announces a 16-bit length, so
    // 600 characters get a three-byte prefix. Lengths must stay below 0xFFFE, because MFC gives
    // the two highest values another meaning.
    if (s.size() < 0xFF) {
        b.push_back((unsigned char)s.size());
    } else {
        b.push_back(0xFF);
        gridtest::Put16(b, (unsigned)s.size());
    }
    b.insert(b.end(), s.begin(), s.end());
}

// "=$A$1000002+$A$1000003+...+$A$<last>".
std::string SumOfRows(unsigned first, unsigned last)
{
    // Each term has ten characters with these seven-digit rows. Rows 1000002 to 1000060 give 59
    // terms and 58 plus signs, which with the equals sign make 590 + 58 + 1 = 649 characters.
    std::string f = "=";
    for (unsigned r = first; r <= last; r++)
        f += (r == first ? "" : "+") + std::string("$A$") + std::to_string(r);
    return f;
}

// Comparisons of 500-character string literals, every other pair equal, and a long comment.
std::string LongComparisons(int terms)
{
    // For an even i both literals use the same letter and the comparison counts 1; for an odd i
    // the second uses the next letter and it counts 0. With 24 terms the sum is 12. A term is
    // 1,008 characters long, so the formula passes 24,000 before the comment is added.
    std::string f = "=";
    for (int i = 0; i < terms; i++) {
        const std::string a(500, (char)('a' + i % 26));
        const std::string b(500, (char)('a' + (i + i % 2) % 26));
        f += (i ? "+" : "") + std::string("(\"") + a + "\"==\"" + b + "\")";
    }
    return f + "//" + std::string(3000, 'c');
}

} // namespace

TEST_F(SheetTest, TheArchiveFormHasExactBytes)
{
    sheet->SetIterationLimit(3);
    sheet->SetRangeName("Top", "A1");
    sheet->SetExpressionRowCol(1, 1, "1.5");
    sheet->SetExpressionRowCol(1, 2, "hello");
    sheet->SetExpressionRowCol(2, 1, "=A1*2");
    sheet->SetExpressionRowCol(3, 1, "#N/A");
    sheet->Recalc(FALSE);
    // The block covers every filled cell. Clearing the update flags after the recalculation leaves
    // the bits byte at a known value for each record: 0 for the constants, 0x02 for the formula.
    for (DWORD r = 1; r <= 3; r++)
        for (DWORD c = 1; c <= 2; c++)
            sheet->SetUpdateFlag(r, c, FALSE);

    // The records are not in the order of entry or of rows: the constants come first, including
    // the one in row 3, and the formula of row 2 follows them. Comparing whole vectors makes this
    // order part of the check.
    Bytes expected = Head(3, {"Top=A1"});
    PutCell(expected, GX_CELL_NUMBER, GX_CV_NUMBER, 0, 1, 0);  // pool 1, by position
    PutDouble(expected, 1.5);
    PutCell(expected, GX_CELL_TEXT, GX_CV_SHORT_TEXT, 0, 1, 1);
    gridtest::PutStr(expected, "hello");
    PutCell(expected, GX_CELL_NUMBER, GX_CV_NA, 0, 3, 0);      // nothing follows an N/A
    PutCell(expected, GX_CELL_FORMULA_REFS, GX_CV_NUMBER, 0x02, 2, 0);  // pool 2; value current
    gridtest::PutStr(expected, "=A1*2");
    PutDouble(expected, 3.0);
    // A 0 where the next record's 1 would stand ends the cells.
    expected.push_back(0);
    EXPECT_EQ(StoreSheet(*sheet), expected);
}

TEST_F(SheetTest, ArchivesRoundTripByteForByte)
{
    sheet->SetRowCount(30);
    sheet->SetColCount(8);
    sheet->SetBlanksAreZeros(TRUE);
    sheet->SetConstraintCheck(TRUE);
    sheet->SetRangeName("Block", "B2:C5");
    sheet->SetRangeName("One", "$A$1");
    const char* typed[][3] = {
        {"1", "1", "42"},          {"1", "2", "=A1+One"},      {"2", "2", "'=not a formula"},
        {"2", "3", "12/25/2026"},  {"3", "1", "#N/A"},         {"3", "2", "=1/0"},
        {"4", "4", "a text longer than eight"}, {"5", "5", "=\"quoted text\""},
        {"6", "1", "=A1*2;A1>0"},  {"7", "7", "=A7+1"},        {"8", "1", ""},
    };
    for (auto& t : typed)
        ASSERT_TRUE(sheet->SetExpressionRowCol(atoi(t[0]), atoi(t[1]), t[2])) << t[2];
    CGXStyle styled;
    styled.SetInterior(RGB(10, 20, 30));
    styled.SetValue("styled");
    sheet->StoreStyleRowCol(9, 2, &styled, gxOverride, 0);
    CGXStyle header;
    header.SetValue("Head");
    // A cell record for row 0 is refused on loading, so this header text can only come back
    // through the data part ahead of the cells. The last check of the test covers that path.
    sheet->StoreStyleRowCol(0, 2, &header, gxOverride, 0);
    sheet->Recalc(FALSE);

    const Bytes first = StoreSheet(*sheet);
    CGXFormulaSheet copy;
    LoadSheet(copy, first);
    EXPECT_EQ(StoreSheet(copy), first);
    EXPECT_TRUE(copy.GetBlanksAreZeros());
    EXPECT_TRUE(copy.GetConstraintCheck());
    CString ref;
    EXPECT_TRUE(copy.GetRangeName("Block", ref));
    // The range was entered as B2:C5 but is reported with two dots, so the expected text has the
    // reported form.
    EXPECT_STREQ(ref, "B2..C5");
    // Equal bytes do not show that the loaded cells read the same, so display and edit texts are
    // compared too. The ranges take in every typed cell, the styled one in row 9, and empty cells
    // between them.
    for (DWORD r = 1; r <= 9; r++)
        for (DWORD c = 1; c <= 7; c++) {
            CString a, b, ea, eb;
            sheet->GetValueRowCol(r, c, a);
            copy.GetValueRowCol(r, c, b);
            sheet->GetExpressionRowCol(r, c, ea);
            copy.GetExpressionRowCol(r, c, eb);
            EXPECT_STREQ(a, b) << r << "," << c;
            EXPECT_STREQ(ea, eb) << r << "," << c;
        }
    CGXStyle got;
    ASSERT_TRUE(copy.GetStyleRowCol(9, 2, got, gxCopy, 0));
    EXPECT_EQ(got.GetInteriorBrush().GetColor(), RGB(10, 20, 30));
    ASSERT_TRUE(copy.GetStyleRowCol(0, 2, got, gxCopy, 0));
    EXPECT_STREQ(got.GetValue(), "Head");
}

// The fixture's Edit reads only its own sheet; this one serves the local sheets and their copies.
std::string EditText(CGXFormulaSheet& s, DWORD row, DWORD col)
{
    CString text;
    s.GetExpressionRowCol(row, col, text);
    return (LPCTSTR)text;
}

// A sheet stored gives the same bytes every time it is stored, and its load stores them again:
// whatever edits and recalculations left it, with recalculation automatic or not.
TEST_F(SheetTest, StoringTwiceGivesTheSameBytes)
{
    for (int mode = 0; mode < 3; mode++) {
        SCOPED_TRACE(mode == 0 ? "automatic" : mode == 1 ? "manual" : "suspended");
        CGXFormulaSheet s;
        s.SetRowCount(30);
        s.SetColCount(8);
        // Modes 1 and 2 both switch automatic recalculation off; mode 2 also suspends
        // recalculation, but only just before the last entry.
        s.SetAutoRecalc(mode == 0);
        s.SetConstraintCheck(TRUE);
        const char* typed[][3] = {
            {"1", "1", "42"},       {"2", "1", "7"},        {"1", "2", "=A1+A2"},  {"2", "2", "=B1*2"},
            {"3", "2", "=B2+B1"},   {"4", "1", "=1/0"},     {"5", "3", "text"},    {"6", "3", "=C5"},
            {"7", "4", "=D7+1"},    {"8", "1", "=2*3"},     {"9", "2", "=A9"},     {"3", "1", "=A1+B3"},
        };
        for (auto& t : typed)
            ASSERT_TRUE(s.SetExpressionRowCol(atoi(t[0]), atoi(t[1]), t[2])) << t[2];
        CGXDataUndoMoveCellsInfo* pInfo = nullptr;
        ASSERT_TRUE(s.MoveCells(CGXRange(1, 1, 2, 1), 11, 5, pInfo, FALSE, 0));
        delete pInfo;
        // The caller owns the record MoveCells hands back. The pointer is cleared before its
        // second use, so the later delete cannot free the first record again.
        pInfo = nullptr;
        ASSERT_TRUE(s.InsertRows(3, 2));
        // The order holds offsets into the sorted rows: {2, 0, 1} on rows 5 to 7 puts old row 7
        // first, then old rows 5 and 6.
        CDWordArray order;
        for (DWORD i : {2u, 0u, 1u})
            order.Add(i);
        ASSERT_TRUE(s.SortRows(CGXRange().SetRows(5, 7), order));
        ASSERT_TRUE(s.SetExpressionRowCol(12, 5, "9"));
        // References that name nothing any more: to a removed row, to a cell a move overwrote.
        ASSERT_TRUE(s.SetExpressionRowCol(20, 1, "5"));
        ASSERT_TRUE(s.SetExpressionRowCol(21, 1, "6"));
        ASSERT_TRUE(s.SetExpressionRowCol(22, 3, "=A20*2"));
        ASSERT_TRUE(s.SetExpressionRowCol(23, 3, "=A21+1"));
        ASSERT_TRUE(s.RemoveRows(20, 20));
        ASSERT_TRUE(s.SetExpressionRowCol(23, 1, "8"));
        ASSERT_TRUE(s.MoveCells(CGXRange(23, 1), 20, 1, pInfo, FALSE, 0));
        delete pInfo;
        ASSERT_EQ(EditText(s, 21, 3), "=??*2");
        ASSERT_EQ(EditText(s, 22, 3), "=??+1");
        ASSERT_TRUE(s.SetExpressionRowCol(25, 1, "=A20*2;A20>100"));  // a constraint it breaks
        // Suspending only now lets the earlier edits run normally. The next entry changes A20 from
        // 8 to 3, so in this mode A25 is stored without the recalculation that change calls for.
        s.SetRecalcSuspended(mode == 2);
        ASSERT_TRUE(s.SetExpressionRowCol(20, 1, "3"));
        CGXFormulaSheet copy;
        ExpectTheSameBytesEveryStore(s, copy);
    }
}

// Random sheets: numbers, texts, formulas with references, ranges, errors and constraints, then
// random moves, copies, inserts, removals, sorts and edits, in each recalculation mode. Each stores
// the same bytes twice, its load stores them again, and the load holds every cell's entered text.
TEST_F(SheetTest, RandomSheetsStoreTheSameBytesEveryTime)
{
    // The fixed seed repeats the same numbers on every run, so a failing scenario can be run
    // again. Adding or removing a call to rng changes all sheets after it.
    std::mt19937 rng(85);
    // Both ends are included: pick(1, 14) is 1 plus a remainder from 0 to 13. hi must not be below
    // lo.
    auto pick = [&](DWORD lo, DWORD hi) { return lo + DWORD(rng() % (hi - lo + 1)); };
    const DWORD kRows = 14, kCols = 5;
    // Gives a reference within A1 to E14, with the column and the row each made absolute about one
    // time in four, as in $C7 or B$12. It does not know which cell the formula goes into, so
    // self-references and circular formulas can occur.
    auto ref = [&]() {
        std::string r;
        if (rng() % 4 == 0) r += "$";
        r += char('A' + pick(0, kCols - 1));
        if (rng() % 4 == 0) r += "$";
        return r + std::to_string(pick(1, kRows));
    };
    auto expression = [&]() -> std::string {
        switch (rng() % 9) {
        case 0: return std::to_string(int(rng() % 2000) - 1000);
        case 1: return "text" + std::to_string(rng() % 10);
        case 2: return "=" + ref() + "+" + ref();
        case 3: return "=@SUM(" + ref() + ".." + ref() + ")";
        case 4: return "=1/" + ref();
        case 5: return "=" + ref() + "*2;" + ref() + ">" + std::to_string(rng() % 500);
        case 6: return "=" + ref();
        case 7: return "=" + std::to_string(rng() % 9) + "*3";
        default: return "=@IF(" + ref() + ">0," + ref() + ",-1)";
        }
    };
    int sheets = 0;
    for (int scenario = 0; scenario < 150; scenario++) {
        const int mode = scenario % 3;
        SCOPED_TRACE("scenario " + std::to_string(scenario) + (mode == 0 ? " automatic" : mode == 1 ? " manual" : " suspended"));
        CGXFormulaSheet s;
        s.SetRowCount(kRows + 6);
        s.SetColCount(kCols + 3);
        s.SetAutoRecalc(mode == 0);
        s.SetConstraintCheck(rng() % 2);
        // The results of these random entries and edits are not asserted. Whatever the sheet
        // accepts or refuses, the state left behind must store and load consistently.
        for (int n = 0; n < 30; n++) {
            const std::string e = expression();
            s.SetExpressionRowCol(pick(1, kRows), pick(1, kCols), e.c_str());
        }
        std::string done;
        for (int n = 0; n < 6; n++) {
            CGXDataUndoMoveCellsInfo* pInfo = nullptr;
            // The limits keep every block inside the filled area: with r at most 12 and c at most
            // 4, a two by two block ends by row 13 and column 5, and the three sorted rows end by
            // row 14.
            const DWORD r = pick(1, kRows - 2), c = pick(1, kCols - 1), h = pick(1, 2), w = pick(1, 2);
            switch (rng() % 8) {
            case 0:
                s.MoveCells(CGXRange(r, c, r + h - 1, c + w - 1), pick(1, kRows - 2), pick(1, kCols - 1), pInfo, FALSE, 0);
                delete pInfo;
                done += " move";
                break;
            case 1: s.CopyCells(CGXRange(r, c, r + h - 1, c + w - 1), pick(1, kRows - 2), pick(1, kCols - 1)); done += " copy"; break;
            case 2: s.InsertRows(r, h); done += " insrows"; break;
            case 3: s.RemoveRows(r, r + h - 1); done += " remrows"; break;
            case 4: s.InsertCols(c, w); done += " inscols"; break;
            case 5: s.RemoveCols(c, c + w - 1); done += " remcols"; break;
            case 6: {
                CDWordArray order;
                for (DWORD i : {2u, 0u, 1u})
                    order.Add(i);
                s.SortRows(CGXRange().SetRows(r, r + 2), order);
                done += " sort";
                break;
            }
            default: s.SetExpressionRowCol(r, c, expression().c_str()); done += " edit"; break;
            }
        }
        SCOPED_TRACE(done);
        // About half the sheets are recalculated first, but the last entry always follows, so a
        // suspended sheet is stored with an entry made after its last recalculation.
        if (rng() % 2)
            s.Recalc(FALSE);
        s.SetRecalcSuspended(mode == 2);
        s.SetExpressionRowCol(pick(1, kRows), pick(1, kCols), expression().c_str());
        CGXFormulaSheet copy;
        ExpectTheSameBytesEveryStore(s, copy);
        for (DWORD r = 1; r <= kRows + 6; r++)
            for (DWORD c = 1; c <= kCols + 3; c++)
                EXPECT_EQ(EditText(copy, r, c), EditText(s, r, c)) << r << "," << c;
        sheets++;
        // Stops at the first scenario that fails, so the output shows one sheet with its trace of
        // edits and not a run of follow-on failures.
        if (HasFailure())
            return;
    }
    EXPECT_EQ(sheets, 150);
}

TEST_F(SheetTest, LongTextsAndFormulasComeBackWhole)
{
    // Rows past a million make each reference long, so few terms give a long formula. The cells
    // hold 1 to 100, so the first 59 add up to 59 * 60 / 2 = 1770 and all of them to 5050.
    for (unsigned r = 1000002; r <= 1000101; r++)
        ASSERT_TRUE(sheet->SetNumberRowCol(r, 1, r - 1000001));
    struct Case {
        const char* what;
        std::string typed;
        std::string shown;
    };
    const Case cases[] = {
        {"a text of 600 characters", std::string(600, 't'), std::string(600, 't')},
        {"a text as long as a cell keeps it", std::string(1039, 'u'), std::string(1039, 'u')},
        {"a formula of 649 characters", SumOfRows(1000002, 1000060), "1770"},
        {"a formula of 1,100 characters", SumOfRows(1000002, 1000101), "5050"},
        {"a formula of 24,000 characters with a comment", LongComparisons(24), "12"},
    };
    DWORD row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(sheet->SetExpressionRowCol(row, 2, c.typed.c_str()));
        // The edit text of a text cell starts with an apostrophe that was not typed, while a
        // formula reads back as entered.
        const std::string edit = c.typed[0] == '=' ? c.typed : "'" + c.typed;
        ASSERT_EQ(Edit(row, 2), edit);
        ASSERT_EQ(Value(row, 2), c.shown);
        row++;
    }
    const Bytes stored = StoreSheet(*sheet);
    CGXFormulaSheet copy;
    LoadSheet(copy, stored);
    row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CString edit, shown;
        copy.GetExpressionRowCol(row, 2, edit);
        copy.GetValueRowCol(row, 2, shown);
        EXPECT_EQ(std::string((LPCTSTR)edit), Edit(row, 2));
        EXPECT_EQ(std::string((LPCTSTR)shown), c.shown);
        row++;
    }
    EXPECT_EQ(StoreSheet(copy), stored);
}

// Constants of 15 to 17 digits in formulas come back from the archive with the same value.
TEST_F(SheetTest, FormulaConstantsKeepEveryDigitThroughTheArchive)
{
    ASSERT_TRUE(sheet->SetNumberRowCol(1, 1, 123456789012345.0));
    struct Case {
        const char* formula;
        const char* shown;
    };
    // Each formula subtracts nearly equal numbers, so a digit lost in a constant shows in the
    // result. In the third, 12345678901234568 - 12345678901234560 leaves 8, which depends on the
    // last digits alone.
    const Case cases[] = {
        {"=A1-123456789012345", "0"},
        {"=A1*0.1234567890123456-15241578753238.742", "0"},
        {"=12345678901234568-1.234567890123456e+16", "8"},
        {"=0.30000000000000004-0.3", "5.5511151231258e-17"},
    };
    DWORD row = 1;
    for (const Case& c : cases)
        ASSERT_TRUE(sheet->SetExpressionRowCol(row++, 2, c.formula)) << c.formula;
    sheet->Recalc(FALSE);
    CGXFormulaSheet copy;
    LoadSheet(copy, StoreSheet(*sheet));
    row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        CString edit;
        copy.GetExpressionRowCol(row, 2, edit);
        EXPECT_STREQ(edit, c.formula);
        // Recalculating makes the number come from the constants as loaded. Without it, the value
        // archived beside the formula could hide a constant that lost digits.
        copy.Recalc(TRUE);
        double was = 0, is = 0;
        EXPECT_TRUE(sheet->GetNumberRowCol(row, 2, was));
        EXPECT_TRUE(copy.GetNumberRowCol(row, 2, is));
        EXPECT_EQ(is, was);
        CString shown;
        copy.GetValueRowCol(row, 2, shown);
        EXPECT_STREQ(shown, c.shown);
        row++;
    }
}

// What lies exactly at the archive's limits comes back: a name of 31 characters, a formula that
// does not parse and is just short enough to be kept as a text.
TEST_F(SheetTest, WhatIsAtTheArchivesLimitsComesBack)
{
    const std::string name31 = "N" + std::string(30, 'x');
    ASSERT_TRUE(sheet->SetRangeName(name31.c_str(), "B2"));
    CGXFormulaSheet copy;
    LoadSheet(copy, StoreSheet(*sheet));
    CString ref;
    EXPECT_TRUE(copy.GetRangeName(name31.c_str(), ref));
    EXPECT_STREQ(ref, "B2");

    Bytes b = Head(0, {});
    // The trailing plus keeps this from parsing. Its 1 + 1037 + 1 = 1039 characters are the
    // longest text a cell keeps; a text of 1040 is refused in the test of bad records.
    const std::string badFormula = "=" + std::string(1037, 'A') + "+";
    ASSERT_EQ(badFormula.size(), 1039u);
    PutCell(b, GX_CELL_FORMULA_REFS, GX_CV_NUMBER, 0, 1, 0);
    PutText(b, badFormula);
    PutDouble(b, 9);
    b.push_back(0);
    LoadSheet(*sheet, b);
    EXPECT_EQ(GXCellType(sheet->LookupCell(1, 1)), GX_CELL_TEXT);
    EXPECT_EQ(Value(1, 1), badFormula);
}

// With recalculation suspended a loaded sheet keeps the values it was stored with (there is no
// recalculation to bring them back), and stores the same bytes again.
TEST_F(SheetTest, WithRecalculationSuspendedLoadedValuesStay)
{
    sheet->SetExpressionRowCol(1, 1, "0");
    sheet->SetExpressionRowCol(1, 2, "=1/A1");
    sheet->SetExpressionRowCol(2, 2, "=A1+5");
    // The old results, an error in B1 and 5 in B2, must be settled before suspension, since they
    // are what the archive has to carry.
    sheet->Recalc(FALSE);
    sheet->SetRecalcSuspended(TRUE);
    sheet->SetExpressionRowCol(1, 1, "2");  // not recalculated: B1 keeps its error, B2 its 5
    const Bytes first = StoreSheet(*sheet);
    CGXFormulaSheet copy;
    LoadSheet(copy, first);
    const GX_CELL* b1 = copy.LookupCell(1, 2);
    ASSERT_NE(b1, nullptr);
    ASSERT_EQ(GXCellKind(b1), GX_CV_ERROR);
    EXPECT_EQ(b1->value.error.number, 70u);
    EXPECT_EQ(Value(2, 2), "5");
    CString shown;
    copy.GetValueRowCol(2, 2, shown);
    EXPECT_STREQ(shown, "5");
    EXPECT_EQ(StoreSheet(copy), first);
    // Once recalculation is allowed again, the loaded formulas use the loaded A1 of 2: 1/2 gives
    // 0.5 and 2+5 gives 7. This shows that formulas came back along with the old values.
    copy.SetRecalcSuspended(FALSE);
    copy.Recalc(TRUE);
    copy.GetValueRowCol(1, 2, shown);
    EXPECT_STREQ(shown, "0.5");
    copy.GetValueRowCol(2, 2, shown);
    EXPECT_STREQ(shown, "7");
}

TEST_F(SheetTest, LoadingRefusesBadRecordsAndKeepsTheSheet)
{
    sheet->SetExpressionRowCol(5, 5, "keep me");
    struct Case {
        const char* what;
        // Appends everything after the head, including the closing 0 where the case has one.
        std::function<void(Bytes&)> build;
        int cause;
        std::vector<const char*> names;
    };
    // A text or formula cell holding s; a formula cell that does not parse would become a text.
    auto text = [](unsigned type, const std::string& s) {
        // The returned function runs after this call has ended, so it must hold copies of type and
        // s, not references.
        return [=](Bytes& b) {
            PutCell(b, type, GX_CV_LONG_TEXT, 0, 1, 1);
            // A formula record carries two strings, its formula and then its value, here "x". A
            // text record carries only the value.
            if (type != GX_CELL_TEXT)
                PutText(b, s);
            PutText(b, type == GX_CELL_TEXT ? s : "x");
            b.push_back(0);
        };
    };
    auto cell = [](unsigned type, unsigned kind, unsigned long row, unsigned long col) {
        return [=](Bytes& b) {
            PutCell(b, type, kind, 0, row, col);
            if (kind == GX_CV_NUMBER)
                PutDouble(b, 1);
            b.push_back(0);
        };
    };
    const Case cases[] = {
        {"row 0", cell(GX_CELL_NUMBER, GX_CV_NUMBER, 0, 0), CArchiveException::badIndex},
        {"row past the limit", cell(GX_CELL_NUMBER, GX_CV_NUMBER, GX_MAX_ROW + 1, 0), CArchiveException::badIndex},
        {"row far past", cell(GX_CELL_NUMBER, GX_CV_NUMBER, 0xFFFFFFFFul, 0), CArchiveException::badIndex},
        {"column past the limit", cell(GX_CELL_NUMBER, GX_CV_NUMBER, 1, GX_MAX_COL + 1), CArchiveException::badIndex},
        {"unknown type", cell(9, GX_CV_NUMBER, 1, 1), CArchiveException::badIndex},
        {"unknown kind", cell(GX_CELL_NUMBER, 7, 1, 1), CArchiveException::badIndex},
        {"unknown tag", [](Bytes& b) { b.push_back(2); }, CArchiveException::badIndex},
        {"cut short", [](Bytes& b) { PutCell(b, GX_CELL_NUMBER, GX_CV_NUMBER, 0, 1, 1); }, CArchiveException::endOfFile},
        {"good cell, then a bad one",
         [](Bytes& b) {
             PutCell(b, GX_CELL_NUMBER, GX_CV_NUMBER, 0, 1, 1);
             PutDouble(b, 5);
             // Row 0 makes this second record bad after a valid one has been read; the valid cell
             // must not reach the sheet either.
             PutCell(b, GX_CELL_NUMBER, GX_CV_NUMBER, 0, 0, 1);
             PutDouble(b, 6);
             b.push_back(0);
         },
         CArchiveException::badIndex},
        // Nothing is kept cut or parsed from a cut text.
        {"a text longer than a cell keeps", text(GX_CELL_TEXT, std::string(1040, 'x')), CArchiveException::badIndex},
        {"a text with a NUL", text(GX_CELL_TEXT, std::string("before\0after", 12)), CArchiveException::badIndex},
        {"a formula with a NUL", text(GX_CELL_FORMULA, std::string("=1+2\0+3", 8)), CArchiveException::badIndex},
        {"a formula that does not parse and is too long for a text",
         text(GX_CELL_FORMULA, "=1+" + std::string(1040, ')')), CArchiveException::badIndex},
        {"a name longer than a name can be", [](Bytes& b) { b.push_back(0); }, CArchiveException::badIndex,
         {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefg=A1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = Head(0, c.names);
        c.build(b);
        EXPECT_EQ(gridtest::ArchiveCause([&] { LoadSheet(*sheet, b); }), c.cause);
        EXPECT_EQ(Value(5, 5), "keep me");
        // The one live cell is the text in E5. A higher count would mean that cells read before
        // the refusal had stayed in the engine.
        EXPECT_EQ(GXLiveCount(sheet->GetEngine(), GX_POOL_ALL), 1u);
    }
    // This archive stops after the names, without the closing 0, yet the expected cause is the
    // version and not the early end: the version is judged first.
    Bytes wrongVersion = Head(0, {});
    wrongVersion[0] = 2;
    EXPECT_EQ(gridtest::ArchiveCause([&] { LoadSheet(*sheet, wrongVersion); }), CArchiveException::badSchema);
    EXPECT_EQ(Value(5, 5), "keep me");
}

TEST_F(SheetTest, LoadingTurnsWhatItCannotUseIntoSafeCells)
{
    // The limit of 200, a reference without a row and an entry without an equals sign do not make
    // the load fail: the limit is lowered and the two entries are dropped.
    Bytes b = Head(200, {"Good=B2", "Bad=B", "NoEquals"});
    // A formula that does not parse becomes a text holding it.
    PutCell(b, GX_CELL_FORMULA, GX_CV_NUMBER, 0, 1, 0);
    gridtest::PutStr(b, "=1+");
    PutDouble(b, 9);
    // A long text comes back whole.
    PutCell(b, GX_CELL_TEXT, GX_CV_LONG_TEXT, 0, 2, 0);
    PutText(b, std::string(600, 'x'));
    // So does a long formula that does not parse, as a text.
    PutCell(b, GX_CELL_FORMULA_REFS, GX_CV_NUMBER, 0, 6, 0);
    const std::string badFormula = "=" + std::string(700, 'A') + "+";
    PutText(b, badFormula);
    PutDouble(b, 9);
    // A formula claimed as without references that has one still follows its cell.
    PutCell(b, GX_CELL_FORMULA, GX_CV_NUMBER, 0, 3, 0);
    gridtest::PutStr(b, "=A4*2");
    PutDouble(b, 12345);
    PutCell(b, GX_CELL_NUMBER, GX_CV_NUMBER, 0, 4, 0);
    PutDouble(b, 4);
    // A placeholder on a taken position is dropped; a later cell replaces an earlier one.
    PutCell(b, GX_CELL_PLACEHOLDER, GX_CV_NONE, 0, 4, 0);
    PutCell(b, GX_CELL_NUMBER, GX_CV_NUMBER, 0, 5, 0);
    PutDouble(b, 1);
    PutCell(b, GX_CELL_NUMBER, GX_CV_NUMBER, 0, 5, 0);
    PutDouble(b, 2);
    b.push_back(0);
    LoadSheet(*sheet, b);

    EXPECT_EQ(Value(1, 1), "=1+");
    EXPECT_EQ(GXCellType(sheet->LookupCell(1, 1)), GX_CELL_TEXT);
    EXPECT_EQ(Value(2, 1), std::string(600, 'x'));
    EXPECT_EQ(Value(6, 1), badFormula);
    EXPECT_EQ(GXCellType(sheet->LookupCell(6, 1)), GX_CELL_TEXT);
    EXPECT_EQ(Value(3, 1), "8");  // recomputed, not the archived 12345
    // Changing A4 after the load shows that the formula is linked to its cell: 5*2 gives 10.
    sheet->SetExpressionRowCol(4, 1, "5");
    sheet->Recalc(FALSE);
    EXPECT_EQ(Value(3, 1), "10");
    EXPECT_EQ(Value(5, 1), "2");
    // Eight records were written for six positions. The placeholder on A4 and the first number in
    // A5 leave no cell of their own, so one cell each remains in rows 1 to 6.
    EXPECT_EQ(GXLiveCount(sheet->GetEngine(), GX_POOL_ALL), 6u);
    EXPECT_EQ(sheet->GetIterationLimit(), 100u);  // at most 100
    CString ref;
    EXPECT_TRUE(sheet->GetRangeName("Good", ref));
    EXPECT_FALSE(sheet->GetRangeName("Bad", ref));
    EXPECT_FALSE(sheet->GetRangeName("NoEquals", ref));
}

TEST_F(SheetTest, AssignCopiesCellsNamesAndSettings)
{
    sheet->SetRangeName("Rate", "B1");
    sheet->SetExpressionRowCol(1, 2, "3");
    sheet->SetExpressionRowCol(1, 1, "=Rate*2");
    sheet->SetIterationLimit(4);
    CGXStyle styled;
    styled.SetInterior(RGB(9, 9, 9));
    sheet->StoreStyleRowCol(1, 2, &styled, gxOverride, 0);
    CGXFormulaSheet copy;
    copy.Assign(*sheet);
    delete sheet;  // the copy owns everything it uses
    // TearDown deletes whatever this pointer holds, so it must not keep the freed sheet. The new,
    // empty sheet is also the target of the second half.
    sheet = new CGXFormulaSheet;
    // With the source gone, the result needs the copied name and cell: Rate leads to B1, and 3*2
    // gives 6.
    copy.Recalc(TRUE);
    CString v;
    copy.GetValueRowCol(1, 1, v);
    EXPECT_STREQ(v, "6");
    copy.GetExpressionRowCol(1, 1, v);
    EXPECT_STREQ(v, "=Rate*2");
    EXPECT_EQ(copy.GetIterationLimit(), 4u);
    CGXStyle got;
    ASSERT_TRUE(copy.GetStyleRowCol(1, 2, got, gxCopy, 0));
    EXPECT_EQ(got.GetInteriorBrush().GetColor(), RGB(9, 9, 9));

    // From a plain store: values go into the engine, texts stay texts.
    CGXData plain;
    CGXStyle number;
    number.SetValue("=1+1");
    // The value type decides how the text is taken: with it, =1+1 is evaluated and shows 2; the
    // second style sets none, and its =literal stays a text.
    number.SetValueType(2);
    plain.StoreStyleRowCol(2, 2, &number, gxOverride, 0);
    CGXStyle text;
    text.SetValue("=literal");
    text.SetTextColor(RGB(0, 0, 255));
    plain.StoreStyleRowCol(3, 2, &text, gxOverride, 0);
    sheet->Assign(plain);
    EXPECT_EQ(Value(2, 2), "2");
    EXPECT_EQ(Value(3, 2), "=literal");
    ASSERT_TRUE(sheet->GetStyleRowCol(3, 2, got, gxCopy, 0));
    EXPECT_EQ(got.GetTextColor(), RGB(0, 0, 255));
    EXPECT_EQ(sheet->GetRowCount(), 3u);
}

}  // namespace sheet_archive_test
