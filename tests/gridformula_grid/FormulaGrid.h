// A grid on a formula sheet for the tests: the fake edit control of the current-cell tests types
// into it, and every warning the grid would show in a message box is recorded (and, in a window
// test that asks for it, shown).
#pragma once

#include "../gridwindow_currentcell/CurrentCellGrid.h"
#include "CGXFormulaGrid.h"
#include "CGXFormulaSheet.h"

#include <string>
#include <vector>

template <class Base>
class FormulaGridOf : public CGXFormulaGridT<Base> {
public:
    FakeEditControl* InstallFakeControl()
    {
        m_pEdit = new FakeEditControl(this);
        this->RegisterControl(GX_IDS_CTRL_EDIT, m_pEdit, TRUE);
        return m_pEdit;
    }
    CGXFormulaSheet* Sheet() { return GXGetFormulaSheet(*this); }
    // The result a cell shows, from the sheet (the grid hands the current cell's editor the formula).
    std::string Shown(ROWCOL nRow, ROWCOL nCol)
    {
        CString s;
        Sheet()->GetValueRowCol(nRow, nCol, s);
        return (LPCTSTR)s;
    }
    std::string Entered(ROWCOL nRow, ROWCOL nCol)
    {
        CString s;
        Sheet()->GetExpressionRowCol(nRow, nCol, s);
        return (LPCTSTR)s;
    }

    void RecalcWithMode(BOOL bFlag) override
    {
        recalcModes.push_back(bFlag);
        CGXFormulaGridT<Base>::RecalcWithMode(bFlag);
    }
    void DisplayWarningText() override
    {
        if (!this->m_strWarningText.IsEmpty())
            warnings.push_back((LPCTSTR)this->m_strWarningText);
        if (showBox) {
            CGXFormulaGridT<Base>::DisplayWarningText();
            return;
        }
        if (!this->m_strWarningText.IsEmpty())
            this->m_bWarningShown = TRUE;
        this->m_strWarningText.Empty();
    }
    std::pair<ROWCOL, ROWCOL> Current()
    {
        ROWCOL nRow = 0, nCol = 0;
        if (!this->GetCurrentCell(&nRow, &nCol))
            return {0, 0};
        return {nRow, nCol};
    }

    std::vector<BOOL> recalcModes;
    std::vector<std::string> warnings;
    bool showBox = false;
    FakeEditControl* m_pEdit = nullptr;
};
