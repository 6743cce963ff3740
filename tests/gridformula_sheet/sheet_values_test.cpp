// What a user types lands in the engine at the right cell and shows its value; formats follow
// numbers and dates; errors are reported until reset; styles store values and own styles.
#include <cmath>
#include <cstdlib>
#include <string>

#include "CGXCellStyleAttachment.h"
#include "CGXGridGlobals.h"
#include "CGXGridParam.h"
#include "CGXNumberFormattingImp.h"
#include "CGXStylesMap.h"
#include "SheetFixture.h"

namespace sheet_values_test {

using gridtest::SheetTest;

namespace {

struct Typed {
    const char* typed;
    uint32_t type;     // engine cell type
    uint32_t kind;     // engine value kind
    const char* shown;
    const char* edit;
};

const Typed kTyped[] = {
    {"=1+2", GX_CELL_FORMULA, GX_CV_NUMBER, "3", "=1+2"},
    {"'=1", GX_CELL_TEXT, GX_CV_SHORT_TEXT, "=1", "'=1"},
    {"12", GX_CELL_NUMBER, GX_CV_NUMBER, "12", "12"},
    {"-0.5", GX_CELL_NUMBER, GX_CV_NUMBER, "-0.5", "-0.5"},
    // A typed zero has no sign, as a zero result has none.
    {"-0", GX_CELL_NUMBER, GX_CV_NUMBER, "0", "0"},
    {"-0.000", GX_CELL_NUMBER, GX_CV_NUMBER, "0", "0"},
    // The editor gets every digit a number needs; the cell shows 14.
    {"123456789012345", GX_CELL_NUMBER, GX_CV_NUMBER, "1.2345678901234e+14", "123456789012345"},
    {"0.1234567890123456", GX_CELL_NUMBER, GX_CV_NUMBER, "0.12345678901235", "0.1234567890123456"},
    {"#N/A", GX_CELL_NUMBER, GX_CV_NA, "#N/A", "#N/A"},
    {"hello world", GX_CELL_TEXT, GX_CV_LONG_TEXT, "hello world", "'hello world"},
    {"C:\\temp\\new", GX_CELL_TEXT, GX_CV_LONG_TEXT, "C:\\temp\\new", "'C:\\temp\\new"},
    {"", GX_CELL_TEXT, GX_CV_NONE, "", ""},
    {"=1/3", GX_CELL_FORMULA, GX_CV_NUMBER, "0.33333333333333", "=1/3"},
    {"=12345678.123456789*1", GX_CELL_FORMULA, GX_CV_NUMBER, "12345678.123457", "=12345678.12345679*1"},
    {"=1e15*1000", GX_CELL_FORMULA, GX_CV_NUMBER, "1e+18", "=1e+15*1000"},
    {"=0.1+0.2", GX_CELL_FORMULA, GX_CV_NUMBER, "0.3", "=0.1+0.2"},
    {"=\"ab\"", GX_CELL_FORMULA, GX_CV_SHORT_TEXT, "ab", "=\"ab\""},
    // Results that are no finite number are the engine's floating-point error, not "inf"/"nan".
    {"=1e308*10", GX_CELL_FORMULA, GX_CV_ERROR, "Error!", "=1e+308*10"},
    {"=1e308*10*0", GX_CELL_FORMULA, GX_CV_ERROR, "Error!", "=1e+308*10*0"},
    {"=-1e308*10", GX_CELL_FORMULA, GX_CV_ERROR, "Error!", "=-1e+308*10"},
};

} // namespace

TEST_F(SheetTest, TypedTextLandsInTheEngineCellAndShowsItsValue)
{
    for (const Typed& t : kTyped) {
        SCOPED_TRACE(t.typed);
        // Grid cell B3 is engine row 3, column 1.
        ASSERT_TRUE(sheet->SetExpressionRowCol(3, 2, t.typed));
        GX_CELL* c = GXLookupCell(sheet->GetEngine(), 3, 1);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(GXCellType(c), t.type);
        EXPECT_EQ(GXCellKind(c), t.kind);
        EXPECT_EQ(Value(3, 2), t.shown);
        EXPECT_EQ(Edit(3, 2), t.edit);
        EXPECT_EQ(GXLiveCount(sheet->GetEngine(), GX_POOL_ALL), 1u);
        // The edit text typed again gives the same cell.
        ASSERT_TRUE(sheet->SetExpressionRowCol(3, 2, Edit(3, 2).c_str()));
        EXPECT_EQ(Value(3, 2), t.shown);
    }
    // A number stored as a number (a style's value of number type) likewise.
    ASSERT_TRUE(sheet->SetNumberRowCol(3, 2, -0.0));
    EXPECT_EQ(Value(3, 2), "0");
    EXPECT_EQ(Edit(3, 2), "0");
}

TEST_F(SheetTest, NotAvailableIsAValueNotAFailingFunctionCall)
{
    sheet->SetExpressionRowCol(1, 1, "#N/A");
    sheet->SetExpressionRowCol(1, 2, "=A1");
    sheet->Recalc(FALSE);
    EXPECT_EQ(Value(1, 1), "#N/A");
    EXPECT_EQ(Value(1, 2), "#N/A");  // a reference passes it on
    EXPECT_EQ(Error(), "<none>");     // no "function not available" report
}

TEST_F(SheetTest, NonFiniteResultsReportTheFloatingPointError)
{
    sheet->ResetError();
    ASSERT_TRUE(sheet->SetExpressionRowCol(2, 1, "=1e308*10"));
    EXPECT_EQ(Value(2, 1), "Error!");
    EXPECT_EQ(Error(), "Cell A2: ERROR: IEEE Floating Exception (Infinity or NaN)  ");
    // A reference to a cell holding an error is an error too.
    sheet->ResetError();
    sheet->SetExpressionRowCol(3, 1, "=A2+1");
    EXPECT_EQ(Value(3, 1), "Error!");
}

#ifndef _WIN32
// A date typed into the sheet is read in the order of the user's short date; what the sheet gives
// the editor, typed again (F2 then Return on an unchanged cell), is the same value
// in every locale, '/' day-first ones too. Natively the user's settings come from
// QEL_INTERNATIONAL, which the stand-in reads at each call.
TEST_F(SheetTest, DatesAreReadInTheUsersOrder)
{
    const struct {
        const char* settings;
        const char* typed;
        double day; // 2024-03-05 is 45356, 2024-01-02 45293
    } cases[] = {
        {"sShortDate=dd.MM.yyyy;sDate=.", "05.03.2024", 45356}, {"sShortDate=dd.MM.yyyy;sDate=.", "2.1.2024", 45293},
        {"sShortDate=dd.MM.yyyy;sDate=.", "05.03.24", 45356},   {"sShortDate=dd/MM/yyyy;sDate=/", "05/03/2024", 45356},
        {"sShortDate=dd/MM/yyyy;sDate=/", "02/01/2024", 45293}, {"sShortDate=yyyy-MM-dd;sDate=-", "24-03-05", 45356},
        {"sShortDate=M/d/yyyy;sDate=/", "3/5/2024", 45356},
    };
    auto typedAgain = [this](DWORD row, const std::string& text, double value) {
        double d = 0;
        if (!sheet->SetExpressionRowCol(row + 1, 1, text.c_str()) || !sheet->GetNumberRowCol(row + 1, 1, d) || d != value)
            return ::testing::AssertionFailure() << '"' << text << "\" typed again gives " << d << " for " << value;
        return ::testing::AssertionSuccess();
    };
    DWORD row = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " " + c.typed);
        ::setenv("QEL_INTERNATIONAL", c.settings, 1);
        ASSERT_TRUE(sheet->SetExpressionRowCol(row, 1, c.typed));
        double d = 0;
        EXPECT_TRUE(sheet->GetNumberRowCol(row, 1, d));
        EXPECT_EQ(d, c.day);
        EXPECT_TRUE(typedAgain(row, Edit(row, 1), c.day));
        row += 2;
    }
    // Every day of 2023 and 2024, at midnight and at 14:30:05, typed in the form every locale
    // reads alike.
    for (const char* settings : {"sShortDate=dd/MM/yyyy;sDate=/;sTimeFormat=HH:mm:ss", "sShortDate=M/d/yyyy;sDate=/",
                                 "sShortDate=dd.MM.yy;sDate=.;sTime=.;sTimeFormat=HH.mm.ss",
                                 "sShortDate=yyyy-MM-dd;sDate=-;sTimeFormat=HH:mm:ss", "sShortDate=d/M/yy;sDate=/",
                                 "sShortDate=dd-MM-yyyy;sDate=-;sTimeFormat=HH:mm:ss", "sShortDate=yyyy/MM/dd;sDate=/",
                                 "sShortDate=dd/MM/yyyy;sDate=/;sTime=.;sTimeFormat=HH.mm.ss"}) {
        SCOPED_TRACE(settings);
        ::setenv("QEL_INTERNATIONAL", settings, 1);
        int failures = 0;
        for (long serial = 44927; serial <= 45657 && failures < 5; ++serial) {
            DWORD timeRow = 31;
            for (const char* time : {"", " 00:00:01", " 12:00:00", " 14:30:05", " 23:59:59"}) {
                row = timeRow += 2; // each row keeps the format its first date gave it (11, 18)
                const std::string iso = std::string(COleDateTime(DATE(serial)).Format("%Y-%m-%d")) + time;
                ASSERT_TRUE(sheet->SetExpressionRowCol(row, 1, iso.c_str())) << iso;
                double value = 0;
                ASSERT_TRUE(sheet->GetNumberRowCol(row, 1, value)) << iso;
                ASSERT_EQ(std::floor(value), serial) << iso;
                ::testing::AssertionResult r = typedAgain(row, Edit(row, 1), value);
                EXPECT_TRUE(r) << iso;
                failures += !r;
            }
        }
    }
    ::unsetenv("QEL_INTERNATIONAL");
}
#endif

TEST_F(SheetTest, NumbersAndDatesPickTheirFormats)
{
    struct Case {
        unsigned before;  // format of the cell before typing, 0 none
        const char* typed;
        unsigned format, places;
    };
    const Case cases[] = {
        {0, "12", 0, 0},         // a number keeps the cell's format
        {11, "12", 3, 15},       // a number typed into a date cell turns it into a number format
        {18, "1.5", 3, 15},
        {5, "12", 5, 2},         // other formats stay
        {0, "12/25/2026", 11, 0},        // a whole day
        {0, "10:30", 13, 0},              // a time alone
        {0, "12/25/2026 10:30", 18, 0},   // both
        {8, "12/25/2026 10:30", 8, 2},    // a date format already there stays
    };
    DWORD row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.before)
            sheet->SetFormatRowCol(row, 1, c.before, 2);
        ASSERT_TRUE(sheet->SetExpressionRowCol(row, 1, c.typed));
        unsigned places = 0;
        EXPECT_EQ(sheet->GetFormatRowCol(row, 1, &places), c.format);
        if (c.format) {
            EXPECT_EQ(places, c.places);
        }
        double d = 0;
        EXPECT_TRUE(sheet->GetNumberRowCol(row, 1, d));
        row++;
    }
    double d = 0;
    sheet->GetNumberRowCol(5, 1, d);
    COleDateTime expected(2026, 12, 25, 0, 0, 0);
    EXPECT_EQ(d, (double)expected.m_dt);
    sheet->GetNumberRowCol(6, 1, d);
    EXPECT_DOUBLE_EQ(d, 10.5 / 24);
    // The edit text of a date shows the date, so that it reads back as the same date.
    EXPECT_EQ(Edit(5, 1), "12/25/2026");
    std::string edit = Edit(7, 1);
    ASSERT_TRUE(sheet->SetExpressionRowCol(9, 1, edit.c_str()));
    double again = 0;
    sheet->GetNumberRowCol(9, 1, again);
    sheet->GetNumberRowCol(7, 1, d);
    EXPECT_NEAR(again, d, 1e-9) << edit;
}

// Decimal-comma numbers are no dates, and a cell showing a percent, a fraction or hex reads what is
// typed in that form ("1,5" was stored as 5 January, "13%" in a percent cell as the text "13%").
TEST_F(SheetTest, TypedTextsReadAsTheCellShowsThem)
{
    struct Case {
        unsigned format, places; // the cell's format before typing, 0 none
        const char* typed;
        bool number;
        double value;     // when a number
        const char* text; // the value text otherwise
    };
    const Case cases[] = {
        {0, 0, "1,5", false, 0, "1,5"},
        {0, 0, "12,34", false, 0, "12,34"},
        {0, 0, "3,75", false, 0, "3,75"},
        {0, 0, "1234,5", false, 0, "1234,5"},
        {0, 0, "3.14", true, 3.14, nullptr},
        {0, 0, "1,234", true, 1234, nullptr},
        {0, 0, "1,234.5", true, 1234.5, nullptr},
        {0, 0, "-0.5", true, -0.5, nullptr},
        {0, 0, ".5", true, 0.5, nullptr},
        {0, 0, "1e3", true, 1000, nullptr},
        {14, 1, "13%", true, 0.13, nullptr},
        {14, 1, "13", true, 13, nullptr},
        {24, 3, "1 1/2", true, 1.5, nullptr},
        {6, 0, "0xF0", true, 240, nullptr},
        {0, 0, "13%", false, 0, "13%"},
    };
    DWORD row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.format)
            sheet->SetFormatRowCol(row, 1, c.format, c.places);
        ASSERT_TRUE(sheet->SetExpressionRowCol(row, 1, c.typed));
        double d = -77;
        EXPECT_EQ(sheet->GetNumberRowCol(row, 1, d) != FALSE, c.number) << Value(row, 1);
        if (c.number) {
            EXPECT_DOUBLE_EQ(d, c.value);
            EXPECT_EQ(sheet->GetFormatRowCol(row, 1), c.format);
        } else {
            EXPECT_EQ(Value(row, 1), c.text);
        }
        row++;
    }
    // A cell in the locale's format reads the locale's own text of a large number, however the
    // locale's formatter groups its digits (Wine prints "1234,567.25").
    for (double v : {1234567.25, -98765432.5}) {
        const CString shown = CGXNumberFormattingImp::FormatNumber(v, 28, 2, "");
        SCOPED_TRACE((LPCTSTR)shown);
        sheet->SetFormatRowCol(row, 1, 28, 2);
        ASSERT_TRUE(sheet->SetExpressionRowCol(row, 1, shown));
        double d = -77;
        EXPECT_TRUE(sheet->GetNumberRowCol(row, 1, d)) << Value(row, 1);
        EXPECT_EQ(d, v);
        row++;
    }
}

TEST_F(SheetTest, DependentsFollowAfterRecalculation)
{
    sheet->SetExpressionRowCol(1, 1, "1");
    sheet->SetExpressionRowCol(2, 1, "=A1+1");
    sheet->SetExpressionRowCol(3, 1, "=A2*10");
    sheet->Recalc(FALSE);
    EXPECT_EQ(Value(3, 1), "20");
    for (DWORD r = 1; r <= 3; r++)
        sheet->SetUpdateFlag(r, 1, FALSE);
    sheet->SetExpressionRowCol(1, 1, "5");
    sheet->Recalc(FALSE);
    // The grid repaints the cells whose update flag is set: the typed one and its dependents.
    EXPECT_TRUE(sheet->GetUpdateFlag(1, 1));
    EXPECT_TRUE(sheet->GetUpdateFlag(2, 1));
    EXPECT_TRUE(sheet->GetUpdateFlag(3, 1));
    EXPECT_EQ(Value(2, 1), "6");
    EXPECT_EQ(Value(3, 1), "60");
    EXPECT_FALSE(sheet->GetUpdateFlag(4, 1));
    EXPECT_FALSE(sheet->GetUpdateFlag(GX_MAX_ROW + 1, 1));
}

TEST_F(SheetTest, ACycleShowsCycleUnlessIterationsAreAllowed)
{
    sheet->SetBlanksAreZeros(TRUE);
    sheet->SetExpressionRowCol(1, 1, "=A1+1");
    sheet->Recalc(FALSE);
    EXPECT_EQ(Value(1, 1), "Cycle!");
    CGXStyle style;
    sheet->GetStyleRowCol(1, 1, style, gxCopy, 0);
    EXPECT_EQ(style.GetValueType(), 3u);  // shown as an error, not as a number
    sheet->SetIterationLimit(1);
    sheet->Recalc(TRUE);
    EXPECT_NE(Value(1, 1), "Cycle!");
    double d = 0;
    EXPECT_TRUE(sheet->GetNumberRowCol(1, 1, d));
}

// Every cell of a cycle shows "Cycle!" until the cycle is broken, an unrelated store included, and
// forced recalculations do not move the cycle's values (nor what depends on them).
TEST_F(SheetTest, ACycleStaysReportedAndItsValuesStay)
{
    sheet->SetBlanksAreZeros(TRUE);  // the values are numbers, not errors
    sheet->SetExpressionRowCol(1, 1, "=B1+1");
    sheet->SetExpressionRowCol(1, 2, "=A1+1");
    sheet->SetExpressionRowCol(1, 3, "=A1*2");
    sheet->Recalc(FALSE);
    double a1 = 0, c1 = 0;
    const BOOL hasA1 = sheet->GetNumberRowCol(1, 1, a1);
    const BOOL hasC1 = sheet->GetNumberRowCol(1, 3, c1);
    const std::string shownC1 = Value(1, 3);
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        if (i < 3)
            sheet->Recalc(TRUE);
        else
            sheet->SetExpressionRowCol(5, 5, "7");
        EXPECT_EQ(Value(1, 1), "Cycle!");
        EXPECT_EQ(Value(1, 2), "Cycle!");
        EXPECT_EQ(Value(1, 3), shownC1);
        double now = 0;
        EXPECT_EQ(sheet->GetNumberRowCol(1, 1, now), hasA1);
        EXPECT_EQ(now, a1);
        EXPECT_EQ(sheet->GetNumberRowCol(1, 3, now), hasC1);
        EXPECT_EQ(now, c1);
    }
    sheet->SetExpressionRowCol(1, 2, "4");
    EXPECT_EQ(Value(1, 1), "5");
    EXPECT_EQ(Value(1, 3), "10");
}

// A result that turns into "#N/A" is repainted like any other change.
TEST_F(SheetTest, AResultThatBecomesNotAvailableIsMarkedChanged)
{
    sheet->SetExpressionRowCol(1, 1, "5");
    sheet->SetExpressionRowCol(1, 2, "=A1");
    sheet->Recalc(FALSE);
    EXPECT_EQ(Value(1, 2), "5");
    sheet->SetUpdateFlag(1, 2, FALSE);
    sheet->SetExpressionRowCol(1, 1, "#N/A");
    sheet->Recalc(FALSE);
    EXPECT_TRUE(sheet->GetUpdateFlag(1, 2));
    EXPECT_EQ(Value(1, 2), "#N/A");
}

// A typed text longer than a cell keeps is refused with a report, not stored cut.
TEST_F(SheetTest, ATextLongerThanACellKeepsIsRefused)
{
    struct Case {
        std::string typed;
        bool stored;
    };
    const Case cases[] = {
        {std::string(1039, 'a'), true},
        {"'" + std::string(1039, 'b'), true},
        {std::string(1040, 'c'), false},
        {"'" + std::string(1040, 'd'), false},
        {std::string(5000, 'e'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.size());
        ASSERT_TRUE(sheet->SetExpressionRowCol(2, 2, "keep"));
        sheet->ResetError();
        EXPECT_EQ(sheet->SetExpressionRowCol(2, 2, c.typed.c_str()), c.stored ? TRUE : FALSE);
        if (c.stored) {
            EXPECT_EQ(Value(2, 2), c.typed[0] == '\'' ? c.typed.substr(1) : c.typed);
            EXPECT_EQ(Error(), "<none>");
        } else {
            EXPECT_EQ(Value(2, 2), "keep");
            EXPECT_EQ(Error().rfind("Cell B2: ERROR: ", 0), 0u) << Error();
        }
    }
    EXPECT_FALSE(sheet->SetTextRowCol(2, 2, std::string(1040, 'f').c_str()));
    EXPECT_EQ(Value(2, 2), "keep");
}

TEST_F(SheetTest, AFormulaThatDoesNotParseKeepsTheCellAndReportsUntilReset)
{
    sheet->SetExpressionRowCol(4, 3, "7");
    sheet->ResetError();
    EXPECT_EQ(Error(), "<none>");
    EXPECT_FALSE(sheet->SetExpressionRowCol(4, 3, "=1+"));
    EXPECT_EQ(Value(4, 3), "7");
    const std::string report = Error();
    EXPECT_EQ(report.rfind("Cell C4: ERROR: ", 0), 0u) << report;  // grid column 3 is "C"
    EXPECT_NE(report.find("(Pos "), std::string::npos) << report;
    EXPECT_EQ(Error(), report);  // stays until reset
    sheet->ResetError();
    EXPECT_EQ(Error(), "<none>");
    EXPECT_FALSE(sheet->SetFormulaRowCol(4, 3, "1+2"));  // a formula starts with "="

    CString out;
    EXPECT_TRUE(sheet->ParseAndEvaluate(out, "=C4*2"));
    EXPECT_STREQ(out, "14");
    EXPECT_FALSE(sheet->ParseAndEvaluate(out, "=(1"));
    EXPECT_EQ(std::string((LPCTSTR)out).rfind("ERROR: ", 0), 0u);
}

TEST_F(SheetTest, StylesStoreValuesAndTheCellsOwnStyle)
{
    CGXStyle typed;
    typed.SetValue("=2*3");
    typed.SetInterior(RGB(1, 2, 3));
    ASSERT_TRUE(sheet->StoreStyleRowCol(2, 2, &typed, gxOverride, GX_VALUE_ENTERED));
    EXPECT_EQ(sheet->GetRowCount(), 2u);
    EXPECT_EQ(sheet->GetColCount(), 2u);

    CGXStyle shown;
    ASSERT_TRUE(sheet->GetStyleRowCol(2, 2, shown, gxCopy, 0));
    EXPECT_STREQ(shown.GetValue(), "6");
    EXPECT_EQ(shown.GetValueType(), 1u);
    EXPECT_TRUE(shown.GetIncludeInterior());
    EXPECT_EQ(shown.GetInteriorBrush().GetColor(), RGB(1, 2, 3));
    CGXStyle edit;
    ASSERT_TRUE(sheet->GetStyleRowCol(2, 2, edit, gxCopy, GX_VALUE_ENTERED));
    EXPECT_STREQ(edit.GetValue(), "=2*3");
    EXPECT_EQ(edit.GetValueType(), 2u);
    // The own style holds no value: the engine does.
    const CGXStyle* own = CGXCellStyleAttachment::StyleOf(sheet->LookupCell(2, 2));
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->GetIncludeValue());

    // A value that is not typed is stored as text; a number value as a number.
    CGXStyle plain;
    plain.SetValue("=1+1");
    sheet->StoreStyleRowCol(3, 2, &plain, gxOverride, 0);
    EXPECT_EQ(Value(3, 2), "=1+1");
    CGXStyle number;
    number.SetValueFloat(2.5);
    sheet->StoreStyleRowCol(4, 2, &number, gxOverride, 0);
    EXPECT_EQ(GXCellKind(sheet->LookupCell(4, 2)), GX_CV_NUMBER);

    // Removing the value of a cell without an own style removes the cell; copying an empty style
    // deletes it.
    CGXStyle valueOnly;
    valueOnly.SetValue("x");
    sheet->StoreStyleRowCol(3, 2, &valueOnly, gxExclude, 0);
    EXPECT_EQ(sheet->LookupCell(3, 2), nullptr);
    sheet->StoreStyleRowCol(2, 2, &valueOnly, gxExclude, 0);
    ASSERT_NE(sheet->LookupCell(2, 2), nullptr);  // it keeps its own style
    EXPECT_EQ(Value(2, 2), "");
    CGXStyle empty;
    sheet->StoreStyleRowCol(2, 2, &empty, gxCopy, 0);
    EXPECT_EQ(sheet->LookupCell(2, 2), nullptr);
    EXPECT_FALSE(sheet->GetStyleRowCol(2, 2, shown, gxCopy, 0));

    // Header cells, rows and columns keep their styles in the plain store.
    CGXStyle header;
    header.SetValue("Title");
    sheet->StoreStyleRowCol(0, 3, &header, gxOverride, 0);
    EXPECT_EQ(sheet->LookupCell(0, 3) ? GXCellKind(sheet->LookupCell(0, 3)) : 99u, 99u);
    CGXStyle got;
    ASSERT_TRUE(sheet->GetStyleRowCol(0, 3, got, gxCopy, 0));
    EXPECT_STREQ(got.GetValue(), "Title");
}

TEST_F(SheetTest, StoresOutsideTheEnginesLimitsAreRefused)
{
    CGXStyle style;
    style.SetValue("1");
    struct Case {
        DWORD row, col;
        BOOL ok;
    };
    const Case cases[] = {
        {GX_MAX_ROW, GX_MAX_COL + 1, TRUE},
        {GX_MAX_ROW + 1, 1, FALSE},
        {1, GX_MAX_COL + 2, FALSE},
        {0xFFFFFFFF, 0xFFFFFFFF, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
        EXPECT_EQ(sheet->StoreStyleRowCol(c.row, c.col, &style, gxOverride, GX_VALUE_ENTERED), c.ok);
        EXPECT_EQ(sheet->SetExpressionRowCol(c.row, c.col, "2"), c.ok);
        CGXStyle got;
        EXPECT_EQ(sheet->GetStyleRowCol(c.row, c.col, got, gxCopy, 0), c.ok);
    }
    EXPECT_EQ(GXLiveCount(sheet->GetEngine(), GX_POOL_ALL), 1u);
}

TEST_F(SheetTest, AViolatedConstraintShowsTheConstraintViolationStyle)
{
    sheet->SetConstraintCheck(TRUE);
    sheet->SetExpressionRowCol(1, 2, "-1");
    ASSERT_TRUE(sheet->SetExpressionRowCol(1, 1, "=B1*2;B1>0"));
    sheet->ResetError();
    sheet->Recalc(TRUE);
    EXPECT_EQ(Error(), "There is 1 constraint violation!");
    sheet->SetUpdateFlag(1, 1, FALSE);
    CGXStyle style;
    ASSERT_TRUE(sheet->GetStyleRowCol(1, 1, style, gxCopy, 0));
    EXPECT_TRUE(style.GetIncludeInterior());
    EXPECT_EQ(style.GetInteriorBrush().GetColor(), RGB(255, 0, 0));
    EXPECT_TRUE(sheet->GetUpdateFlag(1, 1));  // to be repainted in that style

    // Once the grid showed the report and reset it, constraints are checked again.
    sheet->ResetError();
    sheet->SetExpressionRowCol(1, 2, "4");
    sheet->Recalc(FALSE);
    EXPECT_EQ(Error(), "<none>");
    CGXStyle fine;
    sheet->GetStyleRowCol(1, 1, fine, gxCopy, 0);
    EXPECT_FALSE(fine.GetIncludeInterior());
    EXPECT_EQ(Value(1, 1), "8");
}

TEST_F(SheetTest, RangeNamesAreDefinedAndUsed)
{
    ASSERT_TRUE(sheet->SetRangeName("Rate", "B2"));
    EXPECT_FALSE(sheet->SetRangeName("Bad", "not a ref"));
    CString ref;
    ASSERT_TRUE(sheet->GetRangeName("Rate", ref));
    EXPECT_STREQ(ref, "B2");
    sheet->SetExpressionRowCol(2, 2, "4");  // engine column B is grid column 2
    sheet->SetExpressionRowCol(1, 1, "=Rate*3");
    sheet->Recalc(FALSE);
    EXPECT_EQ(Value(1, 1), "12");
}

TEST_F(SheetTest, TheConstraintViolationStyleLivesInTheGridsStylesMap)
{
    CGXStylesMap map;
    map.CreateStandardStyles();
    CGXGridParam param;
    param.SetStylesMap(&map, FALSE);
    GXRegisterObject(sheet, &param);  // the parameter object registers itself under its data
    sheet->SetConstraintCheck(TRUE);
    const WORD id = map.GetStyleIdFromResourceId(GX_IDS_CONSTRAINT_VIOLATION);
    UINT res = 0;
    ASSERT_STREQ(map.GetStyleName(id, res), "Constraint Violation");
    CGXStyle* registered = nullptr;
    ASSERT_TRUE(map.LookupStyle(id, registered));
    EXPECT_EQ(registered->GetInteriorBrush().GetColor(), RGB(255, 0, 0));
    // What the user makes of the registered style is what a violated cell shows.
    registered->SetInterior(RGB(0, 0, 255));
    sheet->SetExpressionRowCol(1, 1, "=0;0");
    sheet->Recalc(TRUE);
    CGXStyle style;
    ASSERT_TRUE(sheet->GetStyleRowCol(1, 1, style, gxCopy, 0));
    EXPECT_EQ(style.GetInteriorBrush().GetColor(), RGB(0, 0, 255));
    sheet->SetConstraintCheck(TRUE);  // registered once only
    EXPECT_EQ(map.GetStyleIdFromResourceId(GX_IDS_CONSTRAINT_VIOLATION), id);
    EXPECT_TRUE(map.LookupStyle(id, registered));
    EXPECT_EQ(registered->GetInteriorBrush().GetColor(), RGB(0, 0, 255));
    GXUnregisterObject(sheet);
    param.SetStylesMap(nullptr, FALSE);
}

TEST_F(SheetTest, AForcedRecalculationRecomputesEveryFormula)
{
    sheet->SetRecalcSuspended(TRUE);
    sheet->SetExpressionRowCol(1, 1, "1");
    sheet->SetExpressionRowCol(1, 2, "=A1*2");
    sheet->SetExpressionRowCol(1, 1, "5");
    sheet->Recalc(FALSE);
    EXPECT_EQ(Value(1, 2), "2");  // suspended: the old value stays
    sheet->SetRecalcSuspended(FALSE);
    sheet->SetExpressionRowCol(1, 3, "7");  // a change elsewhere does not limit a forced pass
    sheet->Recalc(TRUE);
    EXPECT_EQ(Value(1, 2), "10");
}

}  // namespace sheet_values_test
