// A grid core without parameter object or window that answers the few operations a cell control
// asks: composed cell styles come from a table the test fills, stored values go back into it, and
// the hooks a control consults record their calls.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CGXChild.h"
#include "CGXControl.h"
#include "CGXGridCore.h"
#include "CGXStyle.h"

namespace controltest {

class FakeGridCore : public CGXGridCore {
public:
    FakeGridCore() = default;

    // The cell's own style; Compose adds nothing else.
    CGXStyle& Cell(ROWCOL nRow, ROWCOL nCol) { return m_cells[{nRow, nCol}]; }

    void ComposeStyleRowCol(ROWCOL nRow, ROWCOL nCol, CGXStyle* pStyle, BOOL) override
    {
        auto it = m_cells.find({nRow, nCol});
        if (it != m_cells.end())
            pStyle->MergeStyle(it->second, gxOverride);
    }

    BOOL SetValueRange(const CGXRange& range, LPCTSTR pszValue, UINT) override
    {
        valueStores.push_back({range.top, range.left, pszValue != nullptr ? pszValue : ""});
        Cell(range.top, range.left).SetValue(pszValue);
        return TRUE;
    }

    BOOL StoreStyleRowCol(ROWCOL nRow, ROWCOL nCol, const CGXStyle* pStyle, int mt, int) override
    {
        styleStores++;
        if (pStyle != nullptr)
            Cell(nRow, nCol).MergeStyle(*pStyle, mt);
        return TRUE;
    }

    void SetWarningText(LPCTSTR pszWarning) override { m_strWarningText = pszWarning != nullptr ? pszWarning : ""; }

    BOOL OnValidateCell(ROWCOL nRow, ROWCOL nCol) override
    {
        validateCalls++;
        return validateAnswer;
    }

    BOOL IsReadOnly() override { return readOnly; }
    ROWCOL GetRowCount() override { return rowCount; }
    ROWCOL GetColCount() override { return colCount; }
    CRect CalcRectFromCell(ROWCOL nRow, ROWCOL nCol) override
    {
        return CRect((int)nCol * 50, (int)nRow * 20, (int)nCol * 50 + 50, (int)nRow * 20 + 20);
    }
    CRect SubtractBorders(const CRect& rect, const CGXStyle&, BOOL) override { return rect; }

    struct ValueStore {
        ROWCOL row, col;
        std::string text;
    };
    std::vector<ValueStore> valueStores;
    int styleStores = 0;
    int validateCalls = 0;
    BOOL validateAnswer = TRUE;
    BOOL readOnly = FALSE;
    ROWCOL rowCount = 20;
    ROWCOL colCount = 10;

private:
    std::map<std::pair<ROWCOL, ROWCOL>, CGXStyle> m_cells;
};

// A control that edits: active and modified on demand, holding a typed text.
class EditingControl : public CGXControl {
public:
    using CGXControl::CGXControl;
    void SetActive(BOOL b) override { active = b; }
    BOOL IsActive() override { return active; }
    void SetModify(BOOL b) override { modified = b; }
    BOOL GetModify() override { return modified; }
    void GetCurrentText(CString& s) override { s = typed; }
    // What a control with a window does: the window shows the value.
    void SetValue(LPCTSTR pszRawValue) override
    {
        valuesSet++;
        typed = pszRawValue != nullptr ? pszRawValue : "";
    }

    // Binds the control and types a text, as a user starting to edit does.
    void Type(ROWCOL nRow, ROWCOL nCol, LPCTSTR pszText)
    {
        Init(nRow, nCol);
        active = TRUE;
        modified = TRUE;
        typed = pszText;
    }

    BOOL active = FALSE;
    BOOL modified = FALSE;
    CString typed;
    int valuesSet = 0;
};

// A child that records what reached it and dies loudly.
class RecordingChild : public CGXChild {
public:
    RecordingChild(CGXControl* pOwner, const CRect& rect, std::vector<std::string>* pLog, int* pDeleted)
        : CGXChild(pOwner), m_pLog(pLog), m_pDeleted(pDeleted)
    {
        SetRect(rect);
    }
    ~RecordingChild() override { ++*m_pDeleted; }

    void Draw(CDC*, BOOL bActive) override { Log(bActive ? "draw-current" : "draw"); }
    BOOL OnMouseMove(UINT, CPoint) override { return Log("move"); }
    BOOL OnLButtonDown(UINT, CPoint) override { return Log("ldown"); }
    BOOL OnLButtonUp(UINT, CPoint) override { return Log("lup"); }
    BOOL OnRButtonDown(UINT, CPoint) override { return Log("rdown"); }
    BOOL OnLButtonDblClk(UINT, CPoint) override { return Log("ldbl"); }
    BOOL OnMouseMoveOver(UINT, CPoint) override { return Log("over"); }
    BOOL ProcessKeys(UINT nMessage, UINT nChar, UINT, UINT) override
    {
        return nChar == ' ' && Log("space");
    }
    void OnGridSysColorChange() override { Log("syscolor"); }
    void CancelPress() override { Log("cancel"); }

    std::string name;

private:
    BOOL Log(const char* what)
    {
        m_pLog->push_back(name + ":" + what);
        return TRUE;
    }
    std::vector<std::string>* m_pLog;
    int* m_pDeleted;
};

} // namespace controltest
