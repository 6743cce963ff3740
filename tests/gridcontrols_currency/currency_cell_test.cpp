// The currency cell on a grid without a window (both trees): the factory makes it for its id, the
// attributes shape the shown amount, drawing or copying another cell leaves the cell being edited
// alone, typed and pasted texts are stored as classic-locale numbers or refused, and the space
// bar, digits and a calculator result edit the bound cell; find and replace see the shown amount.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "CGXBCurrencyFormat.h"
#include "CGXControlFactory.h"
#include "CGXCurrencyEdit.h"
#include "CGXData.h"
#include "CGXGridCore.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "GXFindRecord.h"
#include "GXGridEngine.h"

namespace currency_cell_test {

namespace {

const CGXStylesMap::UserAttrInfo* FindAttribute(const CGXStylesMap& map, WORD nId)
{
    void* p = nullptr;
    return map.GetUserAttributeMap().Lookup(nId, p) ? static_cast<const CGXStylesMap::UserAttrInfo*>(p) : nullptr;
}

class CurrencyGrid : public CGXGridCore {
public:
    CurrencyGrid()
    {
        static bool started = false;
        if (!started) {
            GXStartGridEngine();
            started = true;
        }
        InitGridCore();
        GetData()->SetRowCount(10);
        GetData()->SetColCount(10);
    }
    ROWCOL GetRowCount() override { return GetData()->GetRowCount(); }
    ROWCOL GetColCount() override { return GetData()->GetColCount(); }

    void Use(ROWCOL nRow, ROWCOL nCol, const char* pszValue)
    {
        CGXStyle style;
        style.SetControl(CGXCurrencyEdit::idControl).SetValue(pszValue);
        ASSERT_TRUE(SetStyleRangeBasic(CGXRange(nRow, nCol), &style));
    }
    CGXCurrencyEdit* Currency()
    {
        CGXControl* p = GetRegisteredControl(CGXCurrencyEdit::idControl);
        return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CGXCurrencyEdit)) ? static_cast<CGXCurrencyEdit*>(p) : nullptr;
    }
    std::string Value(ROWCOL nRow, ROWCOL nCol) { return (LPCTSTR)GetValueRowCol(nRow, nCol); }
};

std::string Shown(CGXCurrencyEdit* p, const CGXStyle& style, const char* pszValue)
{
    CString s;
    p->GetControlText(s, 1, 1, pszValue, style);
    return (LPCTSTR)s;
}

TEST(CurrencyCell, FactoryMakesItAndRegistersItsAttributes)
{
    CurrencyGrid grid;
    CGXControl* p = CGXControlFactory().CreateControl(CGXCurrencyEdit::idControl, &grid);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CGXCurrencyEdit)));
    delete p;

    CGXStylesMap map;
    CGXControlFactory().RegisterControlStyles(&map);
    for (WORD id : {51045, 51046, 51047, 51048, 51049, 51050, 51054}) {
        EXPECT_NE(FindAttribute(map, id), nullptr) << id;
    }
    // The sign-pattern attributes are edited through combo boxes listing the patterns.
    const auto* pNegative = FindAttribute(map, CGXCurrencyEdit::idNegativeFormat);
    ASSERT_NE(pNegative, nullptr);
    ASSERT_NE(pNegative->pStyle, nullptr);
    EXPECT_EQ(pNegative->pStyle->GetControl(), 52532u);
    EXPECT_EQ(std::string((LPCTSTR)pNegative->pStyle->GetChoiceList()).substr(0, 9), "($1)\n-$1\n");
    const auto* pPositive = FindAttribute(map, CGXCurrencyEdit::idPositiveFormat);
    ASSERT_NE(pPositive, nullptr);
    ASSERT_NE(pPositive->pStyle, nullptr);
    EXPECT_EQ(std::string((LPCTSTR)pPositive->pStyle->GetChoiceList()).substr(0, 9), "$1\n1$\n$ 1");
    // Each entry of the two lists is what a cell with that row shows of 1 (or -1) without a fraction.
    CGXCurrencyEdit* pCell = grid.Currency();
    ASSERT_NE(pCell, nullptr);
    for (const auto* pInfo : {pPositive, pNegative}) {
        const BOOL bNegative = pInfo == pNegative;
        CString sList = pInfo->pStyle->GetChoiceList();
        int nRow = 0;
        for (int nFrom = 0; nFrom <= sList.GetLength(); nRow++) {
            int nEnd = sList.Find('\n', nFrom);
            if (nEnd < 0)
                nEnd = sList.GetLength();
            CString sRow;
            sRow.Format("%d", nRow);
            CGXStyle style;
            style.SetControl(CGXCurrencyEdit::idControl).SetValue(bNegative ? "-1" : "1");
            style.SetUserAttribute(bNegative ? CGXCurrencyEdit::idNegativeFormat : CGXCurrencyEdit::idPositiveFormat,
                                   sRow);
            style.SetUserAttribute(CGXCurrencyEdit::idFractionalDigits, "0");
            EXPECT_EQ(Shown(pCell, style, nullptr), std::string((LPCTSTR)sList.Mid(nFrom, nEnd - nFrom)))
                << (bNegative ? "negative row " : "positive row ") << nRow;
            nFrom = nEnd + 1;
        }
        EXPECT_EQ(nRow, bNegative ? 11 : 5);
    }
}

TEST(CurrencyCell, AttributesShapeTheShownAmount)
{
    CurrencyGrid grid;
    CGXCurrencyEdit* p = grid.Currency();
    ASSERT_NE(p, nullptr);
    struct Case {
        const char* value;
        const char* separators;
        const char* attributes;
        const char* negative;
        const char* width;
        const char* fraction;
        const char* symbol;
        const char* shown;
    };
    const Case cases[] = {
        {"1234.5", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "$1,234.50"},
        {"-1234.5", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "($1,234.50)"},
        {"-1234.5", nullptr, nullptr, "8", nullptr, nullptr, nullptr, "-1,234.50 $"},
        {"1234.5", "0,", nullptr, nullptr, nullptr, nullptr, nullptr, "$1234,50"}, // no grouping, comma point
        {"1234.5", "xyz", nullptr, nullptr, nullptr, nullptr, nullptr, "$1,234.50"}, // another length: ",."
        {"0.5", nullptr, "00 0", nullptr, nullptr, nullptr, nullptr, "$.50"},        // no leading zero
        {"0.5", nullptr, "10 0", nullptr, nullptr, nullptr, nullptr, "$0.50"},
        {"0", nullptr, "00 0", nullptr, nullptr, "0", nullptr, "$0"},              // no fraction: a digit
        {"12", nullptr, "1001", nullptr, "5", nullptr, nullptr, "$00012.00"},        // fill '0' to width 5
        {"12345.67", nullptr, nullptr, nullptr, "3", nullptr, nullptr, "$123.67"},   // the width keeps the lead
        {"2.5", nullptr, nullptr, nullptr, nullptr, "0", nullptr, "$3"},
        {"2.125", nullptr, nullptr, nullptr, nullptr, "3", nullptr, "$2.125"},
        {"7", nullptr, nullptr, nullptr, nullptr, nullptr, "0EUR", "7.00"},         // "0...": no symbol
        {"7", nullptr, nullptr, nullptr, nullptr, nullptr, "EUR", "EUR7.00"},
        {"", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ""},
        {"not a number", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "not a number"},
        // A stored value is read once for showing and editing alike: a grouped amount in the
        // cell's format is that amount; a value that reads as no amount shows as it is.
        {"1,234.50", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "$1,234.50"},
        {"0x10", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "0x10"},
        {"12abc", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "12abc"},
        {"5.5", nullptr, nullptr, nullptr, "0", nullptr, nullptr, "$.50"},           // width 0: no integer digit
        // A digit as a separator, or one character for both, reads as another length: ",".
        {"5", "00", nullptr, nullptr, nullptr, nullptr, nullptr, "$5.00"},
        {"1234.5", "1.", nullptr, nullptr, nullptr, nullptr, nullptr, "$1,234.50"},
        {"1234.5", ",,", nullptr, nullptr, nullptr, nullptr, nullptr, "$1,234.50"},
        // Attributes whose amounts would not read back are refused: a sign mark as fill (it read
        // back as a sign), an integer width of 0 without fraction digits (it showed the bare
        // symbol), a symbol with a digit or a sign mark. A symbol ending in the grouping character
        // before the number reads back (it was taken as part of the number).
        {"-12", nullptr, "11-0", "1", "5", nullptr, nullptr, "-$   12.00"},
        {"12", nullptr, "11(0", "0", "5", nullptr, nullptr, "$   12.00"},
        {"5", nullptr, nullptr, nullptr, "0", "0", nullptr, "$5"},
        {"5", nullptr, nullptr, nullptr, nullptr, nullptr, "US1", "$5.00"},
        {"-5", nullptr, nullptr, "4", nullptr, nullptr, "(", "(5.00$)"},
        {"1234.5", ".,", nullptr, nullptr, nullptr, nullptr, "kr.", "kr.1.234,50"},
        // Amounts a double holds to the cent are shown with every digit; beyond that the value is
        // shown as it is stored, not as a rounded amount that would pass for it.
        {"12345678901234.56", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "$12,345,678,901,234.56"},
        {"10000000000000000", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "$10,000,000,000,000,000.00"},
        {"12345678901234567.89", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "12345678901234567.89"},
        {"70368744177664.01", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "70368744177664.01"},
        {"70368744177664.01", nullptr, nullptr, nullptr, nullptr, "1", nullptr, "$70,368,744,177,664.0"},
        // A negative amount that rounds to zero shows no sign: there is no amount to be negative.
        {"-0.001", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "$0.00"},
        {"-0.4", nullptr, nullptr, "1", nullptr, "0", nullptr, "$0"},
        {"-0.0049", nullptr, nullptr, "8", nullptr, nullptr, nullptr, "$0.00"},
        {"-0.005", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "($0.01)"},
    };
    for (const Case& c : cases) {
        CGXStyle style;
        style.SetControl(CGXCurrencyEdit::idControl);
        if (c.separators) style.SetUserAttribute(CGXCurrencyEdit::idSeparators, c.separators);
        if (c.attributes) style.SetUserAttribute(CGXCurrencyEdit::idAttributes, c.attributes);
        if (c.negative) style.SetUserAttribute(CGXCurrencyEdit::idNegativeFormat, c.negative);
        if (c.width) style.SetUserAttribute(CGXCurrencyEdit::idIntegerWidth, c.width);
        if (c.fraction) style.SetUserAttribute(CGXCurrencyEdit::idFractionalDigits, c.fraction);
        if (c.symbol) style.SetUserAttribute(CGXCurrencyEdit::idMonetarySymbol, c.symbol);
        style.SetValue(c.value);
        EXPECT_EQ(Shown(p, style, nullptr), c.shown) << c.value;
        EXPECT_EQ(Shown(p, style, c.value), c.shown) << c.value << " given as value";
    }
    CGXStyle button;
    EXPECT_FALSE(CGXCurrencyEdit::HasCalculatorButton(button));
    button.SetUserAttribute(CGXCurrencyEdit::idAttributes, "10 1");
    EXPECT_TRUE(CGXCurrencyEdit::HasCalculatorButton(button));
    button.SetUserAttribute(CGXCurrencyEdit::idAttributes, "10 0");
    EXPECT_FALSE(CGXCurrencyEdit::HasCalculatorButton(button));

    // The second character turns the separator line on unless it is "0".
    for (const auto& c : {std::make_pair("10 0", FALSE), std::make_pair("11 0", TRUE), std::make_pair("12 0", TRUE),
                          std::make_pair("1x 0", TRUE), std::make_pair("1  0", TRUE)}) {
        CGXStyle line;
        line.SetUserAttribute(CGXCurrencyEdit::idAttributes, c.first);
        CGXBCurrencyFormat format;
        CGXCurrencyEdit::ReadStyleFormat(line, format);
        EXPECT_EQ(format.m_bDecimalSeparatorLine != FALSE, c.second != FALSE) << c.first;
    }
}

TEST(CurrencyCell, OtherCellsTextsLeaveTheEditedCellAlone)
{
    CurrencyGrid grid;
    grid.Use(2, 2, "10");
    grid.Use(3, 3, "-99.5");
    CGXCurrencyEdit* p = grid.Currency();
    ASSERT_NE(p, nullptr);
    p->Init(2, 2);
    ASSERT_TRUE(p->OnGridChar('7', 1, 0));
    ASSERT_EQ(std::string((LPCTSTR)p->Model().GetText()), "$7.00");
    // Drawing, copying or finding in other cells asks for their texts: the edit is not touched.
    CString s;
    EXPECT_TRUE(p->GetControlText(s, 3, 3, nullptr, *grid.LookupStyleRowCol(3, 3)));
    EXPECT_EQ(std::string((LPCTSTR)s), "($99.50)");
    EXPECT_TRUE(p->GetControlText(s, 3, 3, "123", *grid.LookupStyleRowCol(3, 3)));
    EXPECT_EQ(std::string((LPCTSTR)s), "$123.00");
    EXPECT_EQ(std::string((LPCTSTR)p->Model().GetText()), "$7.00");
    EXPECT_DOUBLE_EQ(p->Model().GetValue(), 7.0);
    // The edited cell itself is drawn with the edit, before it is stored.
    EXPECT_TRUE(p->GetControlText(s, 2, 2, nullptr, *grid.LookupStyleRowCol(2, 2)));
    EXPECT_EQ(std::string((LPCTSTR)s), "$7.00");
    p->GetCurrentText(s);
    EXPECT_EQ(std::string((LPCTSTR)s), "$7.00");
    EXPECT_TRUE(p->GetModify());
    EXPECT_TRUE(p->Store());
    EXPECT_EQ(grid.Value(2, 2), "7.00");
}

TEST(CurrencyCell, TypedAndPastedTextsAreStoredAsNumbersOrRefused)
{
    CurrencyGrid grid;
    grid.Use(1, 1, "");
    CGXCurrencyEdit* p = grid.Currency();
    ASSERT_NE(p, nullptr);
    struct Case {
        const char* text;
        BOOL bOk;
        const char* stored;
    };
    const Case cases[] = {
        {"$1,234.50", TRUE, "1234.50"}, {"($1,234.50)", TRUE, "-1234.50"}, {"1,234.50-", TRUE, "-1234.50"},
        {"-7", TRUE, "-7.00"},          {"12.345", TRUE, "12.35"},          {"", TRUE, ""},
        {"($12", FALSE, nullptr},       {"abc", FALSE, nullptr},           {"$.", FALSE, nullptr},
        // Only a whole amount is taken, never the last number in a text.
        {"12 345.67", FALSE, nullptr},  {"1 234,50", FALSE, nullptr},      {"Total 2 of 500", FALSE, nullptr},
        {"5-3", FALSE, nullptr},        {"12a.5", FALSE, nullptr},
        // Halves in the digit after the last shown one round up, as the cell shows them.
        {"1.005", TRUE, "1.01"},        {"-2.675", TRUE, "-2.68"},         {"1234567.895", TRUE, "1234567.90"},
        // An amount that rounds to zero is stored unsigned.
        {"-0.001", TRUE, "0.00"},       {"($0.004)", TRUE, "0.00"},
        // Thousands separators only where the grouping puts them ("1,5" was stored as 15.00).
        {"1,5", FALSE, nullptr},        {"1,50", FALSE, nullptr},          {"12,34,5", FALSE, nullptr},
        {",500", FALSE, nullptr},       {"1,234,567", TRUE, "1234567.00"}, {"$12,345.6", TRUE, "12345.60"},
    };
    for (const Case& c : cases) {
        CString s = c.text;
        EXPECT_EQ(p->TextToValue(s, 1, 1, nullptr), c.bOk) << c.text;
        if (c.bOk) {
            EXPECT_EQ(std::string((LPCTSTR)s), c.stored) << c.text;
        }
    }
    // A refused text leaves the cell's value as it was.
    grid.Use(3, 3, "42");
    for (const char* psz : {"12 345.67", "Total 2 of 500"}) {
        EXPECT_FALSE(grid.SetControlTextRowCol(3, 3, psz, GX_INVALIDATE, nullptr)) << psz;
        EXPECT_EQ(grid.Value(3, 3), "42") << psz;
    }
    // What the cell shows of an amount is what it stores of it.
    CGXStyle plain;
    plain.SetControl(CGXCurrencyEdit::idControl);
    for (const char* psz : {"1.005", "2.675", "0.125", "8.345"}) {
        CString sStored = psz;
        ASSERT_TRUE(p->TextToValue(sStored, 1, 1, nullptr)) << psz;
        EXPECT_EQ(Shown(p, plain.SetValue(psz), nullptr), Shown(p, plain.SetValue(sStored), nullptr)) << psz;
    }
    // A cell whose separators are swapped reads its own format.
    CGXStyle euro;
    euro.SetControl(CGXCurrencyEdit::idControl).SetUserAttribute(CGXCurrencyEdit::idSeparators, ".,");
    ASSERT_TRUE(grid.SetStyleRangeBasic(CGXRange(4, 4), &euro));
    CString s = "$1.234,5";
    EXPECT_TRUE(p->TextToValue(s, 4, 4, nullptr));
    EXPECT_EQ(std::string((LPCTSTR)s), "1234.50");
    // So does one whose symbol ends in its grouping character (the '.' was taken into the number
    // and the text was refused), also as the cell shows it.
    euro.SetUserAttribute(CGXCurrencyEdit::idMonetarySymbol, "kr.");
    ASSERT_TRUE(grid.SetStyleRangeBasic(CGXRange(4, 4), &euro));
    for (const char* psz : {"kr.1.234,5", "kr.5", "kr.-12,50"}) {
        s = psz;
        EXPECT_TRUE(p->TextToValue(s, 4, 4, nullptr)) << psz;
    }
    EXPECT_EQ(std::string((LPCTSTR)s), "-12.50");
}

// What the cell shows of an amount pastes back as that amount, in a cell of the same format: every
// amount a double holds to the cell's fraction digits is shown with all its digits, so it is taken
// back, 15 to 17 digits long too. One it does not hold is shown as stored, and refused as a paste.
TEST(CurrencyCell, EveryAmountShownPastesBackAsItself)
{
    CurrencyGrid grid;
    CGXCurrencyEdit* p = grid.Currency();
    ASSERT_NE(p, nullptr);
    unsigned seed = 12345;
    auto digit = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (char)('0' + (seed >> 16) % 10);
    };
    int nShownAsAmounts = 0;
    for (const char* fraction : {"0", "2", "3"})
        for (int nWhole = 1; nWhole <= 19; nWhole++)
            for (int k = 0; k < 6; k++) {
                std::string value = k % 2 ? "-" : "";
                value += (char)('1' + (digit() - '0') % 9);
                for (int i = 1; i < nWhole; i++)
                    value += digit();
                if (fraction[0] != '0') {
                    value += '.';
                    for (int i = 0; i < fraction[0] - '0'; i++)
                        value += digit();
                }
                SCOPED_TRACE(value);
                CGXStyle style;
                style.SetControl(CGXCurrencyEdit::idControl).SetUserAttribute(CGXCurrencyEdit::idFractionalDigits, fraction);
                grid.SetStyleRangeBasic(CGXRange(2, 2), &style, gxCopy);  // FALSE when it holds that style already
                const std::string shown = Shown(p, style.SetValue(value.c_str()), nullptr);
                const bool bAmount = shown.find('$') != std::string::npos;
                CString s = shown.c_str();
                EXPECT_EQ(p->TextToValue(s, 2, 2, nullptr) != FALSE, bAmount) << shown;
                if (!bAmount)
                    continue;
                nShownAsAmounts++;
                EXPECT_EQ(std::string((LPCTSTR)s), value) << shown;
            }
    EXPECT_GT(nShownAsAmounts, 200);
}

TEST(CurrencyCell, SpaceFlipsTheSignAndANegativeValueIsStoredAsItsText)
{
    CurrencyGrid grid;
    grid.Use(1, 1, "1234.5");
    CGXCurrencyEdit* p = grid.Currency();
    ASSERT_NE(p, nullptr);
    p->Init(1, 1);
    EXPECT_FALSE(p->GetModify());
    EXPECT_TRUE(p->OnGridKeyDown(' ', 1, 0));
    EXPECT_EQ(std::string((LPCTSTR)p->Model().GetText()), "($1,234.50)");
    EXPECT_TRUE(p->GetModify());
    EXPECT_TRUE(p->Store());
    EXPECT_EQ(grid.Value(1, 1), "-1234.50");
    EXPECT_FALSE(p->GetModify());

    // A calculator result of 12.5 shows with two digits, marks the cell and is stored.
    p->Init(1, 1);
    EXPECT_TRUE(p->OnCalculatorResult("12.5"));
    EXPECT_EQ(std::string((LPCTSTR)p->Model().GetText()), "$12.50");
    EXPECT_TRUE(p->GetModify());
    EXPECT_FALSE(p->OnCalculatorResult("(7")); // no amount: refused
    EXPECT_EQ(std::string((LPCTSTR)p->Model().GetText()), "$12.50");
    EXPECT_TRUE(p->Store());
    EXPECT_EQ(grid.Value(1, 1), "12.50");

    // Typing starts a new amount; Backspace and Delete then edit it at the caret.
    p->Init(1, 1);
    for (char ch : std::string("12.34"))
        EXPECT_TRUE(p->OnGridChar((UINT)(unsigned char)ch, 1, 0));
    EXPECT_EQ(std::string((LPCTSTR)p->Model().GetText()), "$12.34");
    EXPECT_TRUE(p->OnGridKeyDown(0x08, 1, 0));
    EXPECT_EQ(std::string((LPCTSTR)p->Model().GetText()), "$12.30");
    p->Model().MoveCaret(4, FALSE); // on the first fraction digit
    EXPECT_TRUE(p->OnGridKeyDown(0x2E, 1, 0));
    EXPECT_EQ(std::string((LPCTSTR)p->Model().GetText()), "$12.00");
    EXPECT_TRUE(p->Store());
    EXPECT_EQ(grid.Value(1, 1), "12.00");

    // A read-only cell keeps its sign and its value.
    CGXStyle ro;
    ro.SetControl(CGXCurrencyEdit::idControl).SetValue("5").SetReadOnly(TRUE);
    ASSERT_TRUE(grid.SetStyleRangeBasic(CGXRange(2, 1), &ro));
    p->Init(2, 1);
    EXPECT_TRUE(p->OnGridKeyDown(' ', 1, 0));
    EXPECT_TRUE(p->OnGridChar('9', 1, 0));
    EXPECT_TRUE(p->OnCalculatorResult("3"));
    EXPECT_FALSE(p->GetModify());
    EXPECT_EQ(std::string((LPCTSTR)p->Model().GetText()), "$5.00");
}

// What is stored after keys on a bound cell: a stored value is edited as the amount it shows; a
// value no amount can be read from stays until an amount is typed; the integer width stores the
// digits it shows (the trailing ones with the shift-in switch, none with a width of 0).
TEST(CurrencyCell, KeysOnAStoredValueStoreTheAmountShown)
{
    const struct {
        const char* value;
        const char* width;
        BOOL bShiftIn;
        const char* keys; // ' ' Space, others typed
        const char* stored;
    } cases[] = {
        {"1,234.50", nullptr, FALSE, "  ", "1234.50"},
        {"12abc", nullptr, FALSE, "  ", "12abc"},
        {"0x10", nullptr, FALSE, "  ", "0x10"},
        {"12abc", nullptr, FALSE, "7", "7.00"},
        {"5.5", "0", FALSE, "  ", "0.50"},
        {"12345.67", "3", FALSE, "  ", "123.67"},
        {"12345.67", "3", TRUE, "  ", "345.67"},
        {"-0.001", nullptr, FALSE, "  ", "0.00"},
        // An amount that rounds up to another integer part is cut as that one.
        {"0.999", "0", FALSE, "  ", "0.00"},
        {"99.999", "2", FALSE, "  ", "10.00"},
        {"9.996", "1", TRUE, "  ", "0.00"},
        // Every cent a double holds stays (it was rounded on 15 digits, to 12345678901234.60);
        // beyond them the stored text is kept.
        {"12345678901234.56", nullptr, FALSE, "  ", "12345678901234.56"},
        {"12345678901234567.89", nullptr, FALSE, "  ", "12345678901234567.89"},
        // A 0 typed into an empty cell is stored (the edit showed 0 already and took it as no change).
        {"", nullptr, FALSE, "0", "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " keys \"" << c.keys << "\"");
        CurrencyGrid grid;
        CGXStyle style;
        style.SetControl(CGXCurrencyEdit::idControl).SetValue(c.value);
        if (c.width)
            style.SetUserAttribute(CGXCurrencyEdit::idIntegerWidth, c.width);
        ASSERT_TRUE(grid.SetStyleRangeBasic(CGXRange(1, 1), &style));
        CGXCurrencyEdit* p = grid.Currency();
        ASSERT_NE(p, nullptr);
        p->Model().m_bFractionShiftIn = c.bShiftIn;
        p->Init(1, 1);
        for (const char* k = c.keys; *k; k++) {
            if (*k == ' ')
                p->OnGridKeyDown(' ', 1, 0);
            else
                p->OnGridChar((UINT)(unsigned char)*k, 1, 0);
        }
        EXPECT_TRUE(p->Store());
        EXPECT_EQ(grid.Value(1, 1), c.stored);
        // What was stored shows as what was seen.
        EXPECT_EQ(p->Model().GetText(), CGXCurrencyEdit::FormatStoredValue(p->Model().GetFormat(), c.stored));
    }
}

TEST(CurrencyCell, SpaceFlipsTheAmountBeingTypedNotTheOneStoredBeforeIt)
{
    CurrencyGrid grid;
    grid.Use(1, 1, "1234.5");
    CGXCurrencyEdit* p = grid.Currency();
    ASSERT_NE(p, nullptr);
    p->Init(1, 1);
    for (char ch : std::string("5.2"))
        EXPECT_TRUE(p->OnGridChar((UINT)(unsigned char)ch, 1, 0));
    EXPECT_TRUE(p->OnGridKeyDown(' ', 1, 0));
    EXPECT_EQ(std::string((LPCTSTR)p->Model().GetText()), "($5.20)");
    EXPECT_TRUE(p->OnGridKeyDown(' ', 1, 0));
    EXPECT_EQ(std::string((LPCTSTR)p->Model().GetText()), "$5.20");
    EXPECT_TRUE(p->OnGridKeyDown(' ', 1, 0));
    EXPECT_TRUE(p->Store());
    EXPECT_EQ(grid.Value(1, 1), "-5.20");
}

} // namespace

TEST(CurrencyCell, FindAndReplaceAllSeeTheShownAmountAndStoreItsNumber)
{
    CurrencyGrid grid;
    grid.Use(2, 1, "1234.5");
    CGXCurrencyEdit* pCurrency = grid.Currency();
    ASSERT_NE(pCurrency, nullptr);
    GXFindRecord record;
    record.strFind = "$1,2"; // symbol and grouping as shown
    EXPECT_TRUE(pCurrency->FindText(&record, 2, 1, TRUE, FALSE));
    record.strFind = "1234"; // the stored number is not what the user sees
    EXPECT_FALSE(pCurrency->FindText(&record, 2, 1, TRUE, FALSE));

    record.strFind = "1,";
    record.strReplace = "";
    ASSERT_TRUE(pCurrency->ReplaceAll(&record, 2, 1));
    EXPECT_EQ(grid.Value(2, 1), "234.50");
    // A result that is no amount is not stored.
    record.strFind = "$";
    record.strReplace = "($"; // an open parenthesis without its close
    EXPECT_FALSE(pCurrency->ReplaceAll(&record, 2, 1));
    EXPECT_EQ(grid.Value(2, 1), "234.50");
}

}  // namespace currency_cell_test
