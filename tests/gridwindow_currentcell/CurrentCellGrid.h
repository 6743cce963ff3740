// Test fixtures of the current cell: an editing control without a window (active and modified
// state, the typed text, stored through the grid) and a grid mix-in with covered blocks of its own
// that answer the core's covered-cell entry (else the grid's covered-cell feature answers), a cell hook that refuses bad values with a warning, and
// the warnings it displayed.
#pragma once

#include "CGXControl.h"
#include "CGXGridCore.h"
#include "CGXRange.h"
#include "CGXStyle.h"

#include <string>
#include <utility>
#include <vector>

class FakeEditControl : public CGXControl {
public:
    explicit FakeEditControl(CGXGridCore* pGrid) : CGXControl(pGrid) {}

    void SetActive(BOOL bActive) override { m_bActive = bActive; }
    BOOL IsActive() override { return m_bActive; }
    void SetModify(BOOL bModified) override { m_bModified = bModified; }
    BOOL GetModify() override { return m_bModified; }
    void Init(ROWCOL nRow, ROWCOL nCol) override
    {
        CGXControl::Init(nRow, nCol);
        m_strText = Grid()->GetValueRowCol(nRow, nCol);
    }
    void GetCurrentText(CString& strResult) override { strResult = m_strText; }
    BOOL SetCurrentText(const CString& str) override
    {
        m_strText = str;
        return TRUE;
    }
    BOOL Store() override
    {
        stores++;
        return Grid()->SetValueRange(CGXRange(GetRow(), GetCol()), m_strText, 0);
    }
    // A printable character typed into the cell starts editing with it.
    BOOL OnGridChar(UINT nChar, UINT, UINT) override
    {
        if (nChar < 32 || nChar == 127 || IsReadOnly())
            return FALSE;
        chars.push_back(nChar);
        if (!m_bActive) {
            m_bActive = TRUE;
            m_strText.Empty();
        }
        m_strText += (char)nChar;
        m_bModified = TRUE;
        return TRUE;
    }
    BOOL OnLButtonDown(UINT, CPoint) override
    {
        buttonDowns++;
        return TRUE;
    }
    // Editing as a user leaves it: active, modified, with this text.
    void Type(const char* pszText)
    {
        m_bActive = TRUE;
        m_bModified = TRUE;
        m_strText = pszText;
    }
    CString Text() const { return m_strText; }

    int stores = 0;
    int buttonDowns = 0;
    std::vector<UINT> chars;

private:
    BOOL m_bActive = FALSE;
    BOOL m_bModified = FALSE;
    CString m_strText;
};

// Base: CellsGrid natively, CGXGridWnd in a window.
template <class Base>
class CurrentCellGridOf : public Base {
public:
    // Called once the grid is initialised: the fake control edits every cell.
    FakeEditControl* InstallFakeControl()
    {
        m_pEdit = new FakeEditControl(this);
        this->RegisterControl(GX_IDS_CTRL_EDIT, m_pEdit, TRUE);
        return m_pEdit;
    }

    CGXRange* GetCoveredRangeAt(ROWCOL nRow, ROWCOL nCol, CGXRange& range) override
    {
        for (const CGXRange& block : blocks)
            if (block.IsCellInRange(nRow, nCol)) {
                range = block;
                return &range;
            }
        // Without blocks of the test's own, the grid's covered-cell feature answers.
        return blocks.empty() ? Base::GetCoveredRangeAt(nRow, nCol, range) : nullptr;
    }
    // A text starting with "bad" is refused with a warning.
    BOOL OnValidateCell(ROWCOL nRow, ROWCOL nCol) override
    {
        CString strText;
        if (CGXControl* pControl = this->GetControl(nRow, nCol))
            pControl->GetCurrentText(strText);
        if (strText.Left(3) == "bad") {
            this->SetWarningText(kWarning);
            return FALSE;
        }
        return TRUE;
    }
    void DisplayWarningText() override
    {
        if (!this->m_strWarningText.IsEmpty())
            warnings.push_back((LPCTSTR)this->m_strWarningText);
        Base::DisplayWarningText();
    }
    std::pair<ROWCOL, ROWCOL> Current()
    {
        ROWCOL nRow = 0, nCol = 0;
        if (!this->GetCurrentCell(&nRow, &nCol))
            return {0, 0};
        return {nRow, nCol};
    }

    static constexpr const char* kWarning = "Enter a value that does not start with bad.";
    std::vector<CGXRange> blocks;
    std::vector<std::string> warnings;
    FakeEditControl* m_pEdit = nullptr;
};
