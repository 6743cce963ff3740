// Every kind of cell on a window-less grid (both trees), one table: the text a cell gives for a copy
// (its control's text), pasted into a cell of the same kind and settings, stores the value the first
// cell holds; a pasted text the cell cannot take is refused and the cell keeps its value.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CGXCheckBox.h"
#include "CGXControl.h"
#include "CGXData.h"
#include "CGXDateTimeCtrl.h"
#include "CGXGridCore.h"
#include "CGXGridExcelLikeFillImp.h"
#include "CGXGridParam.h"
#include "CGXMaskControl.h"
#include "CGXProgressCtrl.h"
#include "CGXSpinEdit.h"
#include "CGXStyle.h"
#include "GXGridEngine.h"
#include "GXTabbedChoices.h"

namespace cell_roundtrip_test {

namespace {

using Attributes = std::vector<std::pair<WORD, const char*>>;

// A cell's kind: its control and the settings that decide how it shows and reads its value.
struct Kind {
    WORD nControl;
    Attributes attributes;
    const char* pszChoices; // nullptr: none
};

class RoundTripGrid : public CGXGridCore {
public:
    RoundTripGrid()
    {
        static bool started = false;
        if (!started) {
            GXStartGridEngine();
            started = true;
        }
        InitGridCore();
        GetData()->SetRowCount(4);
        GetData()->SetColCount(2);
    }
    ROWCOL GetRowCount() override { return GetData()->GetRowCount(); }
    ROWCOL GetColCount() override { return GetData()->GetColCount(); }

    void Make(ROWCOL nRow, const Kind& kind, const char* pszValue) { MakeAt(nRow, 1, kind, pszValue); }
    void MakeAt(ROWCOL nRow, ROWCOL nCol, const Kind& kind, const char* pszValue)
    {
        CGXStyle style;
        style.SetControl(kind.nControl).SetValue(pszValue);
        for (const auto& a : kind.attributes)
            style.SetUserAttribute(a.first, a.second);
        if (kind.pszChoices != nullptr)
            style.SetChoiceList(kind.pszChoices);
        ASSERT_TRUE(SetStyleRange(CGXRange(nRow, nCol), &style, gxCopy, 0, nullptr, GX_INVALIDATE, gxDo));
    }
    // The text a copy of the cell gives: its control's text for the stored value.
    CString CopyText(ROWCOL nRow)
    {
        CGXStyle* pStyle = CreateStyle();
        ComposeStyleRowCol(nRow, 1, pStyle);
        CString s;
        GetRegisteredControl(pStyle->GetControl())->GetCopyText(nRow, 1, NULL, *pStyle, s);
        RecycleStyle(pStyle);
        return s;
    }
};

const char kPhone[] = "(###) ###-####";
const Attributes kKeyText{{GX_IDS_UA_TABLIST_KEYCOL, "0"}, {GX_IDS_UA_TABLIST_TEXTCOL, "1"}};

Kind DateTime(const char* pszFormat)
{
    return Kind{CGXDateTimeCtrl::idWithoutCalendar,
                {{CGXDateTimeCtrl::idFormatType, "3"}, {CGXDateTimeCtrl::idCustomFormat, pszFormat}},
                nullptr};
}

// The fills of values from C3 of a 5 x 5 grid, each extending it by two cells.
const struct {
    const char* name;
    CGXRange target;
} kFillDirections[] = {
    {"down", CGXRange(3, 3, 5, 3)}, {"up", CGXRange(1, 3, 3, 3)},
    {"right", CGXRange(3, 3, 3, 5)}, {"left", CGXRange(3, 1, 3, 3)},
};

// Makes each cell of a 5 x 5 grid by make(grid, row, column), fills the values of C3 over the
// target and gives the cells holding another value than expected(row, column), with theirs.
std::string FillFromC3(const CGXRange& target, const std::function<void(RoundTripGrid&, ROWCOL, ROWCOL)>& make,
                       const std::function<const char*(ROWCOL, ROWCOL)>& expected)
{
    RoundTripGrid grid;
    grid.GetData()->SetRowCount(5);
    grid.GetData()->SetColCount(5);
    for (ROWCOL r = 1; r <= 5; r++)
        for (ROWCOL c = 1; c <= 5; c++)
            make(grid, r, c);
    grid.InstallExcelLikeFill();
    grid.InstallTextDataExchange();
    grid.GetParam()->m_wFillMode = 1;
    grid.m_pExcelLikeFillImp->FillRange(&grid, CGXRange(3, 3), target);
    std::string wrong;
    for (ROWCOL r = 1; r <= 5; r++)
        for (ROWCOL c = 1; c <= 5; c++) {
            const CString sValue = grid.GetValueRowCol(r, c);
            if (sValue != expected(r, c))
                wrong += "(" + std::to_string(r) + "," + std::to_string(c) + ") [" + (LPCTSTR)sValue + "] ";
        }
    return wrong;
}

TEST(CellRoundTrip, TheCopiedTextPastedIntoTheSameKindOfCellGivesTheSameValue)
{
    const Kind edit{52512, {}, nullptr}, staticText{52513, {}, nullptr}, spin{CGXSpinEdit::idControl, {}, nullptr},
        hotSpot{52518, {}, nullptr}, phone{CGXMaskControl::idControl, {{CGXMaskControl::idInputMask, kPhone}}, nullptr},
        digits{CGXMaskControl::idControl, {{CGXMaskControl::idInputMask, "####"}}, nullptr},
        freeMask{CGXMaskControl::idControl, {}, nullptr},
        promptZero{CGXMaskControl::idControl, {{CGXMaskControl::idInputMask, "####"}, {CGXMaskControl::idPromptChar, "0"}},
                   nullptr},
        anyChar{CGXMaskControl::idControl, {{CGXMaskControl::idInputMask, "&&&&&"}}, nullptr},
        check{CGXCheckBox::idControl, {}, nullptr},
        checkWords{CGXCheckBox::idControl3d, {{CGXCheckBox::idCheckedValue, "Yes"}, {CGXCheckBox::idUncheckedValue, "No"}},
                   nullptr},
        radio{52515, {}, "One\nTwo\nThree"},
        progress{CGXProgressCtrl::idControl, {{CGXProgressCtrl::idLowerBound, "0"}, {CGXProgressCtrl::idUpperBound, "100"}},
                 nullptr},
        progressLower{CGXProgressCtrl::idControl, {{CGXProgressCtrl::idLowerBound, "-10"}}, nullptr},
        listBox{52522, {}, "One\nTwo\nThree"},
        comboText{52527, {}, "One\nTwo\nThree"}, comboZero{52525, {}, "One\nTwo\nThree"},
        comboShownOne{52531, {}, "One\nTwo\nThree"};
    const struct {
        const char* name;
        Kind kind;
        const char* pszValue;
        bool bTaken = true; // false: the copy is a text the cell refuses, the new cell stays empty
    } cases[] = {
        {"edit, text", edit, "hello, world"},
        {"static", staticText, "a label"},
        {"spin edit", spin, "42"},
        {"hot-spot edit", hotSpot, "spot"},
        {"mask, full", phone, "0123456789"},
        {"mask, begun", phone, "01234"},
        {"mask, a value it cannot hold", digits, "12ab", false}, // copied whole, never cut to "12"
        {"mask, free text", freeMask, "anything at all"},
        // A prompt character the position takes as typed: shown, it is also an empty position's.
        {"mask, the prompt typed", promptZero, "1000"},
        {"mask, the prompt typed between", promptZero, "1020"},
        {"mask, begun, the prompt shown after", promptZero, "1"},
        {"mask, an empty position between", promptZero, "1 2"},
        {"mask, any character, the prompt typed", anyChar, "aa_b"},
        {"mask, any character, an empty position", anyChar, "aa b"},
        {"check box, checked", check, "1"},
        {"check box, unchecked", check, "0"},
        {"check box, own words", checkWords, "Yes"},
        {"radio buttons", radio, "2"},
        {"progress", progress, "57"},
        {"progress, below the lower bound alone", progressLower, "-20"},
        {"list box", listBox, "Two"},
        {"combo box, text", comboText, "Two"},
        {"combo box, index from 0", comboZero, "1"},
        {"combo box, choice shown, index from 1", comboShownOne, "2"},
        {"combo box, texts differing in case", Kind{52527, {}, "ABC\nabc\nx"}, "abc"},
        {"tabbed combo box, key and text columns",
         Kind{52541, {{GX_IDS_UA_TABLIST_KEYCOL, "0"}, {GX_IDS_UA_TABLIST_TEXTCOL, "1"}}, "1\tSmith\n2\tMiller\n3\tJones"}, "3"},
        // A text shown by two items, or by items differing only in case, names one of them only.
        {"combo box, choice shown, a text shown twice", Kind{52531, {}, "One\nTwo\nTwo"}, "3"},
        {"combo box, choice shown from 0, a text shown twice", Kind{52532, {}, "One\nTwo\nTwo"}, "2"},
        {"combo box, choice shown, texts differing in case", Kind{52531, {}, "abc\nABC"}, "2"},
        {"tabbed combo box, a text shown twice", Kind{52541, kKeyText, "1\tSmith\n2\tSmith\n3\tJones"}, "2"},
        {"tabbed combo box, keys differing in case", Kind{52541, kKeyText, "a\tlower\nA\tupper"}, "A"},
        {"tabbed combo box, texts differing in case", Kind{52541, kKeyText, "1\tsmith\n2\tSmith"}, "2"},
        {"tabbed drop-down, a text shown twice", Kind{52539, kKeyText, "1\tSmith\n2\tSmith\n3\tJones"}, "2"},
        {"tabbed drop-down, keys differing in case", Kind{52539, kKeyText, "a\tlower\nA\tupper"}, "A"},
        {"tabbed drop-down list, a text shown twice", Kind{52540, kKeyText, "1\tSmith\n2\tSmith\n3\tJones"}, "2"},
        {"tabbed drop-down list, keys differing in case", Kind{52540, kKeyText, "a\tlower\nA\tupper"}, "A"},
        // A key no line has (set by program, loaded) is copied as itself and refused, never emptied.
        {"tabbed combo box, a key no line has", Kind{52541, kKeyText, "k1\tOne\nk2\tTwo"}, "k9", false},
        {"tabbed drop-down, a key no line has", Kind{52539, kKeyText, "k1\tOne\nk2\tTwo"}, "k9", false},
        {"tabbed drop-down list, a key no line has", Kind{52540, kKeyText, "k1\tOne\nk2\tTwo"}, "k9", false},
        {"date and time", DateTime("yyyy-MM-dd HH:mm"), "37225.5"},
        {"date", DateTime("d.M.yyyy"), "37225"},
        {"time, noon", DateTime("HH:mm"), "0.5"},
        {"time, short hour", DateTime("H:mm"), "0.75"},
        {"time with seconds", DateTime("HH:mm:ss"), "0.9999768518519"},
        {"time, twelve hours", DateTime("h:mm tt"), "0.75"},
        {"month name", DateTime("dd MMMM yyyy"), "36526"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoundTripGrid grid;
        grid.Make(1, c.kind, c.pszValue);
        grid.Make(2, c.kind, "");
        const CString sCopy = grid.CopyText(1);
        EXPECT_EQ(grid.SetControlTextRowCol(2, 1, sCopy, GX_INVALIDATE) != FALSE, c.bTaken) << (LPCTSTR)sCopy;
        // The value as the first cell holds it (a control may store a value in its own form).
        const CString sValue = grid.GetValueRowCol(1, 1);
        EXPECT_STREQ(grid.GetValueRowCol(2, 1), c.bTaken ? (LPCTSTR)sValue : "") << "copied as [" << (LPCTSTR)sCopy << "]";
        if (c.bTaken)
            EXPECT_STREQ(grid.CopyText(2), sCopy);
    }
}

// A text that names what the cell shows, or its value, is stored as the cell's own value for it.
TEST(CellRoundTrip, ATextNamingAChoiceIsStoredAsTheCellsValueForIt)
{
    const struct {
        const char* name;
        Kind kind;
        const char* pszPasted;
        const char* pszStored;
    } cases[] = {
        {"radio buttons, a button's text", Kind{52515, {}, "One\nTwo\nThree"}, "Three", "2"},
        {"radio buttons, in other letters", Kind{20137, {}, "One\nTwo\nThree"}, "two", "1"},
        {"radio buttons, an index", Kind{52524, {}, "One\nTwo\nThree"}, "0", "0"},
        {"radio buttons, texts that are numbers", Kind{52515, {}, "10\n20\n30"}, "20", "1"},
        {"radio buttons, emptied", Kind{52515, {}, "One\nTwo"}, "", ""},
        {"check box, two states, emptied", Kind{52516, {}, nullptr}, "", "0"},
        {"check box, two states in words, emptied",
         Kind{52523, {{CGXCheckBox::idCheckedValue, "Yes"}, {CGXCheckBox::idUncheckedValue, "No"}}, nullptr}, "", "No"},
        {"check list, a mask", Kind{52542, {}, "Pick\nA\nB\nC"}, " 6 ", "6"},
        {"check list, emptied", Kind{52542, {}, "Pick\nA\nB\nC"}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoundTripGrid grid;
        grid.Make(1, c.kind, "1");
        EXPECT_TRUE(grid.SetControlTextRowCol(1, 1, c.pszPasted, GX_INVALIDATE));
        EXPECT_STREQ(grid.GetValueRowCol(1, 1), c.pszStored);
    }
}

TEST(CellRoundTrip, APastedTextTheCellCannotTakeIsRefusedAndTheValueKept)
{
    const Kind phone{CGXMaskControl::idControl, {{CGXMaskControl::idInputMask, kPhone}}, nullptr};
    const struct {
        const char* name;
        Kind kind;
        const char* pszValue;
        const char* pszPasted;
    } cases[] = {
        {"mask, letters", phone, "0123456789", "hello"},
        {"mask, too long", phone, "0123456789", "01234567890"},
        {"mask, a wrong literal", phone, "0123456789", "(012] 345-6789"},
        {"date, no date", DateTime("d.M.yyyy"), "37225", "soon"},
        {"time, no time", DateTime("HH:mm"), "0.5", "noon"},
        // A number its field would not hold as given is no date of the format, never a nearby one.
        {"date, the 31st of February", DateTime("d.M.yyyy"), "37225", "31.2.2001"},
        {"date, day 32", DateTime("d.M.yyyy"), "37225", "32.1.2001"},
        {"date, a month name that is none", DateTime("d MMMM yyyy"), "37225", "15 Foo 2001"},
        {"date, a day that is no number", DateTime("d.M.yyyy"), "37225", "x.1.2001"},
        {"time, hour 25", DateTime("HH:mm"), "0.5", "25:00"},
        {"time, minute 75", DateTime("HH:mm"), "0.5", "12:75"},
        // A check-list cell shows its caption whatever is checked: pasted, the caption (what a copy
        // gives) or any other text that is no mask of checks is refused, the checks kept.
        {"check list, its caption", Kind{52542, {}, "Pick\nA\nB\nC"}, "5", "Pick"},
        {"check list, an item's text", Kind{52542, {}, "Pick\nA\nB\nC"}, "5", "B"},
        {"check list, beyond 32 bits", Kind{52542, {}, "Pick\nA\nB\nC"}, "5", "4294967296"},
        // A radio cell takes the index of a button or a button's text, nothing else.
        {"radio buttons, no such button", Kind{52515, {}, "One\nTwo\nThree"}, "1", "7"},
        {"radio buttons, no such text", Kind{52515, {}, "One\nTwo\nThree"}, "1", "Four"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoundTripGrid grid;
        grid.Make(1, c.kind, c.pszValue);
        EXPECT_FALSE(grid.SetControlTextRowCol(1, 1, c.pszPasted, GX_INVALIDATE));
        EXPECT_STREQ(grid.GetValueRowCol(1, 1), c.pszValue);
    }
}

// A fill of values gives every cell of the extension the value the source cell stores, in every
// direction; the cells beside and below keep theirs. A copy's text can hold line breaks and tabs,
// shows nothing of a password and only the fields a date format shows.
TEST(CellRoundTrip, AFillOfValuesGivesEachTargetTheSourcesValueAndNothingElse)
{
    const Kind edit{52512, {}, nullptr};
    const struct {
        const char* name;
        Kind kind;
        const char* pszValue;
    } kinds[] = {
        {"edit, two lines", edit, "line1\r\nline2"},
        {"edit, a tab", edit, "a\tb"},
        {"password", Kind{52537, {}, nullptr}, "secret"},
        {"date with its time, date shown", DateTime("d.M.yyyy"), "45356.5729"},
        {"time shown", DateTime("HH:mm"), "45356.5729"},
        {"day and month shown", DateTime("d.M"), "45356"},
        {"custom format with no text", DateTime(""), "45356.5"},
        {"rich edit, bold", Kind{52534, {}, nullptr}, "{\\rtf1\\ansi {\\b bold} plain}"},
        {"mask, a prompt character typed", Kind{CGXMaskControl::idControl,
                                                {{CGXMaskControl::idInputMask, "####"}, {CGXMaskControl::idPromptChar, "0"}},
                                                nullptr},
         "1000"},
    };
    for (const auto& k : kinds)
    for (const auto& d : kFillDirections) {
        SCOPED_TRACE(std::string(k.name) + ", " + d.name);
        EXPECT_EQ(FillFromC3(
                      d.target,
                      [&](RoundTripGrid& grid, ROWCOL r, ROWCOL c) {
                          grid.MakeAt(r, c, r == 3 || c == 3 ? k.kind : edit, r == 3 && c == 3 ? k.pszValue : "keep");
                      },
                      [&](ROWCOL r, ROWCOL c) { return d.target.IsCellInRange(r, c) ? k.pszValue : "keep"; }),
                  "");
    }
    // A number stays a number: the cells of a Dollars column show it as the source does.
    for (const auto& d : kFillDirections) {
        SCOPED_TRACE(std::string("a number, ") + d.name);
        RoundTripGrid grid;
        grid.GetData()->SetRowCount(5);
        grid.GetData()->SetColCount(5);
        CGXStyle dollars;
        dollars.SetControl(52512).SetFormat(4).SetPlaces(2);
        ASSERT_TRUE(grid.SetStyleRange(CGXRange(1, 1, 5, 5), &dollars, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
        CGXStyle number;
        number.SetValue("1234.5").SetValueType(1);
        ASSERT_TRUE(grid.SetStyleRange(CGXRange(3, 3), &number, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
        grid.InstallExcelLikeFill();
        grid.GetParam()->m_wFillMode = 1;
        grid.m_pExcelLikeFillImp->FillRange(&grid, CGXRange(3, 3), d.target);
        for (ROWCOL r = d.target.top; r <= d.target.bottom; r++)
            for (ROWCOL c = d.target.left; c <= d.target.right; c++) {
                CGXStyle filled;
                grid.ComposeStyleRowCol(r, c, &filled);
                EXPECT_STREQ(filled.GetValue(), "1234.5") << r << "," << c;
                EXPECT_EQ(filled.GetValueType(), 1u) << r << "," << c;
            }
    }
}

// A fill of values into a cell of another kind (a row of the source's column across columns of other
// controls) reads the source's copy text as a paste into that cell would: a text the cell refuses
// leaves it as it was, one it takes is stored as its own value for it; in every direction.
TEST(CellRoundTrip, AFillIntoACellOfAnotherKindTakesWhatAPasteTakes)
{
    const Kind edit{52512, {}, nullptr};
    const Kind digits{CGXMaskControl::idControl, {{CGXMaskControl::idInputMask, "####"}}, nullptr},
        choice{52531, {}, "One\nTwo\nThree"}, check{CGXCheckBox::idControl, {}, nullptr},
        checkList{52542, {}, "Pick\nA\nB\nC"}, dropList{52527, {}, "One\nTwo\nThree"};
    const struct {
        const char* name;
        Kind kind;
        const char* pszHeld;
        const char* pszFilled; // the edit source's value
        const char* pszStored; // in each target
        UINT nMaxLength = 0;
    } cases[] = {
        {"mask, letters", digits, "1234", "hello world", "1234"},
        {"mask, digits", digits, "1234", "5678", "5678"},
        {"choice shown, no item", choice, "1", "hello world", "1"},
        {"choice shown, an item's text", choice, "1", "Three", "3"},
        {"check box, no value of it", check, "1", "hello world", "1"},
        {"check box, unchecked", check, "1", "0", "0"},
        {"check list, no mask", checkList, "5", "hello world", "5"},
        {"check list, a mask", checkList, "5", "3", "3"},
        {"drop-down list, no item", dropList, "One", "hello world", "One"},
        {"drop-down list, an item", dropList, "One", "Two", "Two"},
        {"edit, longer than the maximum length", edit, "ab", "hello world", "ab", 5},
        {"edit, within the maximum length", edit, "ab", "hello", "hello", 5},
    };
    for (const auto& k : cases)
    for (const auto& d : kFillDirections) {
        SCOPED_TRACE(std::string(k.name) + ", " + d.name);
        const auto make = [&](RoundTripGrid& grid, ROWCOL r, ROWCOL c) {
            if (r == 3 && c == 3)
                return grid.MakeAt(r, c, edit, k.pszFilled);
            grid.MakeAt(r, c, (r == 3) != (c == 3) ? k.kind : edit, k.pszHeld);
            if (k.nMaxLength != 0 && (r == 3) != (c == 3)) {
                CGXStyle limit;
                limit.SetMaxLength(k.nMaxLength);
                ASSERT_TRUE(grid.SetStyleRange(CGXRange(r, c), &limit, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
            }
        };
        EXPECT_EQ(FillFromC3(d.target, make,
                             [&](ROWCOL r, ROWCOL c) {
                                 return r == 3 && c == 3               ? k.pszFilled
                                        : d.target.IsCellInRange(r, c) ? k.pszStored
                                                                       : k.pszHeld;
                             }),
                  "");
    }
}

// A text pasted into an edit cell whose style has a number format is the number it reads as in that
// format, whether the cell holds a number, a text or nothing; a format that shows the value as it is
// (the standard style's default, Text) keeps the text.
TEST(CellRoundTrip, ANumberPastedIntoAFormattedCellIsANumberEmptyOrNot)
{
    const struct {
        const char* name;
        unsigned nFormat, nPlaces;
        const char* pszPasted;
        const char* pszValue; // stored
        unsigned nType;       // 1 number, 0 text
    } cases[] = {
        {"dollars", 4, 2, "1234.5", "1234.5", 1},
        {"dollars, as shown", 4, 2, "$1,234.50", "1234.5", 1},
        {"comma", 5, 2, "(98.25)", "-98.25", 1},
        {"percent", 14, 1, "12.5%", "0.125", 1},
        {"fixed", 2, 2, "5", "5", 1},
        {"date", 16, 0, "13.12.2026", "46369", 1},
        // A whole number keeps every digit a double holds; a fraction keeps 15 (a division's rounding).
        {"dollars, sixteen digits", 4, 2, "1234567890123456", "1234567890123456", 1},
        {"fixed, sixteen digits, the last one 1", 2, 2, "9000000000000001", "9000000000000001", 1},
        {"comma, sixteen digits as shown", 5, 2, "1,234,567,890,123,456.00", "1234567890123456", 1},
        {"percent, a fraction", 14, 1, "33.3%", "0.333", 1},
        {"dollars, not a number", 4, 2, "n/a", "n/a", 0},
        // Over a number these read as numbers, as they did: the cell is a number cell.
        {"default format", 0, 13, "1234.5", "1234.5", 0},
        {"text format", 15, 0, "007", "007", 0},
    };
    for (const auto& c : cases)
    for (const char* pszBefore : {"", "old text", "17"}) {
        if (c.nType == 0 && c.nFormat != 4 && *pszBefore == '1')
            continue;
        SCOPED_TRACE(std::string(c.name) + ", over [" + pszBefore + "]");
        RoundTripGrid grid;
        CGXStyle style;
        style.SetControl(52512).SetFormat(c.nFormat).SetPlaces(c.nPlaces).SetValue(pszBefore);
        if (*pszBefore >= '0' && *pszBefore <= '9')
            style.SetValueType(1);
        ASSERT_TRUE(grid.SetStyleRange(CGXRange(1, 1), &style, gxCopy, 0, nullptr, GX_INVALIDATE, gxDo));
        EXPECT_TRUE(grid.SetControlTextRowCol(1, 1, c.pszPasted, GX_INVALIDATE));
        CGXStyle stored;
        grid.ComposeStyleRowCol(1, 1, &stored);
        EXPECT_STREQ(stored.GetValue(), c.pszValue);
        EXPECT_EQ(stored.GetValueType() == 1 ? 1u : 0u, c.nType);
    }
}

// A text longer than an edit cell's maximum length, pasted into the cell while it is not edited, is
// refused whole and the cell keeps its value, as a paste into the edited cell is; one that fits is
// taken. Every edit cell kind that keeps to a length.
TEST(CellRoundTrip, APasteLongerThanTheMaximumLengthIsRefused)
{
    const struct {
        const char* name;
        WORD nControl;
    } kinds[] = {{"edit", 52512}, {"password", 52537}, {"spin edit", 52519}, {"hot-spot edit", 52518},
                 {"edit with a scroll bar", 52521}};
    const struct {
        const char* pszPasted;
        bool bTaken;
    } pastes[] = {{"cdefghij", false}, {"cdefgh", false}, {"cdefg", true}, {"", true}};
    for (const auto& k : kinds)
    for (const auto& p : pastes) {
        SCOPED_TRACE(std::string(k.name) + ", [" + p.pszPasted + "]");
        RoundTripGrid grid;
        CGXStyle style;
        style.SetControl(k.nControl).SetMaxLength(5).SetValue("ab");
        ASSERT_TRUE(grid.SetStyleRange(CGXRange(1, 1), &style, gxCopy, 0, nullptr, GX_INVALIDATE, gxDo));
        EXPECT_EQ(grid.SetControlTextRowCol(1, 1, p.pszPasted, GX_INVALIDATE) != FALSE, p.bTaken);
        EXPECT_STREQ(grid.GetValueRowCol(1, 1), p.bTaken ? p.pszPasted : "ab");
    }
}

// A password reaches no clipboard format: the grid's styles block (stored or composed styles) and
// its text leave the password out, whether the cell or its column makes it a password cell; the
// cell beside keeps its value in both.
TEST(CellRoundTrip, APasswordIsInNoClipboardFormat)
{
    for (bool bColumn : {false, true})
    for (BOOL bComposed : {FALSE, TRUE}) {
        SCOPED_TRACE(std::string(bColumn ? "the column's control" : "the cell's control") +
                     (bComposed ? ", composed styles" : ", stored styles"));
        RoundTripGrid grid;
        grid.InstallStyleDataExchange();
        grid.InstallTextDataExchange();
        CGXStyle password;
        password.SetControl(52537);
        if (bColumn)
            ASSERT_TRUE(grid.SetStyleRange(CGXRange().SetCols(1), &password, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
        else
            password.SetValue("secret");
        ASSERT_TRUE(grid.SetStyleRange(CGXRange(1, 1), bColumn ? &CGXStyle().SetValue("secret") : &password, gxOverride,
                                       0, nullptr, GX_INVALIDATE, gxDo));
        ASSERT_TRUE(grid.SetValueRange(CGXRange(1, 2), "plain"));
        ASSERT_STREQ(grid.GetValueRowCol(1, 1), "secret");
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            CGXRangeList list;
            list.AddTail(new CGXRange(1, 1, 1, 2));
            ASSERT_TRUE(grid.WriteStylesToArchive(ar, list, bComposed));
            ar.Close();
        }
        const ULONGLONG nSize = file.GetLength();
        BYTE* p = file.Detach();
        const std::string bytes(reinterpret_cast<const char*>(p), (size_t)nSize);
        free(p);
        EXPECT_EQ(bytes.find("secret"), std::string::npos);
        EXPECT_NE(bytes.find("plain"), std::string::npos);
        EXPECT_STREQ(grid.GetCopyTextRowCol(1, 1), "");
        EXPECT_STREQ(grid.GetCopyTextRowCol(1, 2), "plain");
    }
}

} // namespace

} // namespace cell_roundtrip_test
