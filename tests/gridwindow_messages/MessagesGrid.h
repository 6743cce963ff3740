// A grid for the message tests: initialised, 10 x 10, every cell 50 x 20 pixels, and every cell's
// control one recording control the test sets up (what the control is asked and what it answers).
#pragma once

#include "CGXControl.h"
#include "CGXData.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"

#include <functional>
#include <string>
#include <vector>

// The control of the current cell, as far as these tests need one.
class RecordingControl : public CGXControl {
public:
    explicit RecordingControl(CGXGridCore* pGrid) : CGXControl(pGrid) {}

    void SetActive(BOOL bActive) override { bActiveNow = bActive; }
    BOOL IsActive() override { return bActiveNow; }
    void SetModify(BOOL bModified) override { bModifiedNow = bModified; }
    BOOL GetModify() override { return bModifiedNow; }
    BOOL Store() override
    {
        nStores++;
        return bStoreAnswer;
    }
    BOOL OnEndEditing() override { return bEndAnswer; }
    BOOL OnValidate() override
    {
        nValidations++;
        if (onValidate)
            onValidate();
        return bValidAnswer;
    }
    void Refresh() override { nRefreshes++; }
    void OnGridSysColorChange() override { nColourChanges++; }
    void OnGridWinIniChange(LPCTSTR pszSection) override { sections.push_back(pszSection ? pszSection : ""); }
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(wParam);
        return TRUE;
    }

    BOOL bActiveNow = FALSE;
    BOOL bModifiedNow = FALSE;
    BOOL bStoreAnswer = TRUE;
    BOOL bEndAnswer = TRUE;
    BOOL bValidAnswer = TRUE;
    int nStores = 0;
    int nValidations = 0;
    int nRefreshes = 0;
    int nColourChanges = 0;
    std::vector<std::string> sections;
    std::vector<WPARAM> commands;
    std::function<void()> onValidate;
};

template <class Base>
class MessagesGridT : public Base {
public:
    ROWCOL GetRowCount() override { return this->GetData() ? this->GetData()->GetRowCount() : 0; }
    ROWCOL GetColCount() override { return this->GetData() ? this->GetData()->GetColCount() : 0; }
    int GetColWidth(ROWCOL) override { return 50; }
    int GetRowHeight(ROWCOL) override { return 20; }
    CGXControl* GetControl(ROWCOL nRow, ROWCOL nCol) override
    {
        return pControl ? pControl : Base::GetControl(nRow, nCol);
    }
    // Leaving a cell asks its control, as the current-cell rules say.
    BOOL CanChangeCurrentCell(int nMode, ROWCOL nRow, ROWCOL nCol, ROWCOL nOldRow, ROWCOL nOldCol) override
    {
        if (nMode == 0 && pControl)
            return !pControl->GetModify() || pControl->OnValidate();
        return Base::CanChangeCurrentCell(nMode, nRow, nCol, nOldRow, nOldCol);
    }
    void CalcCharSize(CDC* pDC, int& nAvgWidth, int& nHeight) override
    {
        if (bMeasure) {
            nAvgWidth = nMeasuredWidth;
            nHeight = nMeasuredHeight;
            return;
        }
        Base::CalcCharSize(pDC, nAvgWidth, nHeight);
    }
    // Before the test's control goes: the grid keeps no pointer to it.
    void ForgetControl()
    {
        pControl = nullptr;
        this->StoreCurrentCell(FALSE);
        this->m_pCurrentControl = nullptr;
        this->m_CellControls.RemoveAll();
    }
    void SetCounts(ROWCOL nRows, ROWCOL nCols)
    {
        this->GetData()->SetRowCount(nRows);
        this->GetData()->SetColCount(nCols);
    }

    RecordingControl* pControl = nullptr;
    BOOL bMeasure = FALSE;
    int nMeasuredWidth = 0;
    int nMeasuredHeight = 0;
};
