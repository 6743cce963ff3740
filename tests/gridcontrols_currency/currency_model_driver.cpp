// Runs the cases of currency_model.py through the currency cell on a grid without a window, the
// way the grid hands it keys (OnGridKeyDown, then OnGridChar for a key that gives a character),
// texts (a paste) and a calculator's result, and prints what the cell then holds: one line a case.
// Input, one case a line, fields split by tabs:
//   type  ATTRIBUTES  VALUE  KEYS   keys on the cell holding VALUE, then the cell is left
//   paste ATTRIBUTES  VALUE  TEXT   TEXT pasted onto the cell
//   calc  ATTRIBUTES  VALUE  KEYS   the calculator opened on the cell, KEYS, then its Enter
// ATTRIBUTES are "id=value" pairs split by ';'. Keys: digits; P the keypad's decimal key; '.'
// and ',' typed; '-' minus; B Backspace; _ Space; in the calculator also + * / % = and C (clear),
// E (clear entry), < (delete the last character).
// Output: the stored value; for calc the calculator's display (or "Error") first, then a tab.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "CGXControlFactory.h"
#include "CGXCurrencyEdit.h"
#include "CGXData.h"
#include "CGXGridCore.h"
#include "CGXStyle.h"
#include "GXCalcEngine.h"
#include "GXGridEngine.h"
#include "GXVirtualKeys.h"

namespace {

class ModelGrid : public CGXGridCore {
public:
    ModelGrid()
    {
        InitGridCore();
        GetData()->SetRowCount(2);
        GetData()->SetColCount(2);
    }
    ROWCOL GetRowCount() override { return GetData()->GetRowCount(); }
    ROWCOL GetColCount() override { return GetData()->GetColCount(); }
    CGXCurrencyEdit* Currency()
    {
        CGXControl* p = GetRegisteredControl(CGXCurrencyEdit::idControl);
        return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CGXCurrencyEdit)) ? static_cast<CGXCurrencyEdit*>(p) : nullptr;
    }
};

std::vector<std::string> Split(const std::string& s, char c)
{
    std::vector<std::string> parts;
    size_t nFrom = 0;
    for (;;) {
        const size_t nEnd = s.find(c, nFrom);
        parts.push_back(s.substr(nFrom, nEnd == std::string::npos ? std::string::npos : nEnd - nFrom));
        if (nEnd == std::string::npos)
            return parts;
        nFrom = nEnd + 1;
    }
}

// The first character goes through the grid, which starts the edit; the keys after it reach the
// edit window (in the Windows tree it has the focus then): characters and Backspace edit its
// amount, Space flips the sign through the cell as the window passes it on.
void TypeKeys(CGXCurrencyEdit* p, const std::string& keys)
{
    const UINT kVkDecimal = 0x6E;
    BOOL bInWindow = FALSE;
    for (char k : keys) {
        if (k == '_') {
            p->OnGridKeyDown(kVkSpace, 1, 0);
        } else if (bInWindow) {
            GXCurrencyEditModel& m = p->Model();
            if (k == 'B' ? m.Backspace() : k == 'P' ? m.TypeDecimalKey() : m.TypeChar(k))
                p->OnWndChanged();
            m.TakeBeep();
        } else if (k == 'B') {
            p->OnGridKeyDown(kVkBack, 1, 0);
        } else {
            // The key that gives the character: the keypad's decimal key and minus, a digit's own
            // code, the main row's '.' and ','.
            const UINT nVk = k == 'P' ? kVkDecimal : k == '-' ? 0x6D : k == '.' ? 0xBE : k == ',' ? 0xBC
                                                                                           : (UINT)(unsigned char)k;
            p->OnGridKeyDown(nVk, 1, 0);
            p->OnGridChar(k == 'P' ? '.' : (UINT)(unsigned char)k, 1, 0);
            bInWindow = TRUE;
        }
    }
}

// The calculator opened on the cell: it starts with the cell's amount and its separator.
std::string Calculate(CGXCurrencyEdit* p, const std::string& keys)
{
    GXCalcEngine engine(p->Model().GetFormat().m_cDecimalSeparator);
    engine.SetValue(p->Model().GetValue());
    for (char k : keys) {
        int nCode = GXCalcEngine::opNone;
        switch (k) {
        case 'P': nCode = GXCalcEngine::opDecimal; break;
        case '+': nCode = GXCalcEngine::opAdd; break;
        case '-': nCode = GXCalcEngine::opSubtract; break;
        case '*': nCode = GXCalcEngine::opMultiply; break;
        case '/': nCode = GXCalcEngine::opDivide; break;
        case '%': nCode = GXCalcEngine::opPercent; break;
        case '=': nCode = GXCalcEngine::opEquals; break;
        case 'C': nCode = GXCalcEngine::opClearAll; break;
        case 'E': nCode = GXCalcEngine::opClearEntry; break;
        case '<': nCode = GXCalcEngine::opDeleteLast; break;
        default: nCode = k - '0' + GXCalcEngine::opDigit0; break;
        }
        engine.Dispatch(nCode);
    }
    engine.Dispatch(GXCalcEngine::opEquals);
    if (engine.IsError())
        return "Error";
    p->OnCalculatorResult(engine.GetDisplayText());
    return (LPCTSTR)engine.GetDisplayText();
}

} // namespace

int main()
{
    GXStartGridEngine();
    // One grid for every case: each case's style replaces the cell's whole style.
    ModelGrid grid;
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::vector<std::string> f = Split(line, '\t');
        if (f.size() != 4) {
            std::printf("bad case\n");
            continue;
        }
        CGXStyle style;
        style.SetControl(CGXCurrencyEdit::idControl).SetValue(f[2].c_str());
        for (const std::string& a : Split(f[1], ';')) {
            const size_t nEq = a.find('=');
            if (nEq != std::string::npos)
                style.SetUserAttribute((WORD)std::atoi(a.substr(0, nEq).c_str()), a.substr(nEq + 1).c_str());
        }
        grid.SetStyleRangeBasic(CGXRange(1, 1), &style, gxCopy);
        CGXCurrencyEdit* p = grid.Currency();
        std::string sShown;
        if (f[0] == "paste") {
            grid.SetControlTextRowCol(1, 1, f[3].c_str(), GX_INVALIDATE, nullptr);
        } else {
            p->Init(1, 1);
            if (f[0] == "calc")
                sShown = Calculate(p, f[3]) + "\t";
            else
                TypeKeys(p, f[3]);
            p->Store();
        }
        std::printf("%s%s\n", sShown.c_str(), (LPCTSTR)grid.GetValueRowCol(1, 1));
    }
    return 0;
}
