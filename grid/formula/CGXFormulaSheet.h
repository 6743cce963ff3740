// The grid's data object whose cell values live in the formula engine: row, column and table
// styles stay in the CGXData part; a cell's value and own style live in its engine cell. Every
// structural edit of the grid is passed on to the engine, which adjusts references and
// recalculates. Grid row r is engine row r (at least 1); grid column c is engine column c - 1.
#pragma once

#include <afx.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "CGXData.h"
#include "CGXUndoEngineCellsInfo.h"
#include "GXEngine.h"

class CGXStylesMap;

// Name resource of the base style that marks a cell whose constraint is violated.
#define GX_IDS_CONSTRAINT_VIOLATION 52780

class CGXFormulaSheet : public CGXData {
    DECLARE_SERIAL(CGXFormulaSheet)
public:
    CGXFormulaSheet();
    ~CGXFormulaSheet() override;

    // ---- CGXData operations ---------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    CGXData& Assign(const CGXData& src) override;
    // Sets the parameter object's four formula switches to 1.
    void InitParam(CGXGridParam* pParam) override;
    BOOL InsertRows(DWORD nRow, DWORD nCount) override;
    BOOL InsertCols(DWORD nCol, DWORD nCount) override;
    BOOL RemoveRows(DWORD nFromRow, DWORD nToRow) override;
    BOOL RemoveCols(DWORD nFromCol, DWORD nToCol) override;
    BOOL MoveRows(DWORD nFromRow, DWORD nToRow, DWORD nDestRow) override;
    BOOL MoveCols(DWORD nFromCol, DWORD nToCol, DWORD nDestCol) override;
    BOOL CopyCells(CGXRange rg, DWORD nRow, DWORD nCol) override;
    BOOL MoveCells(CGXRange rg, DWORD nRow, DWORD nCol, CGXDataUndoMoveCellsInfo*& pUndoInfo, BOOL bCreateUndoInfo,
                   int nMode) override;
    BOOL StoreStyleRowCol(DWORD nRow, DWORD nCol, const CGXStyle* pStyle, int mt, int nType = 0) override;
    BOOL GetStyleRowCol(DWORD nRow, DWORD nCol, CGXStyle& style, int mt, int nType = 0) override;
    BOOL SortRows(const CGXRange& sortRange, const CDWordArray& awOrder) override;
    BOOL SortCols(const CGXRange& sortRange, const CDWordArray& awOrder) override;

    // ---- the hooks the grid core calls, answered by the operations below --------------------
    BOOL NeedsEvaluation(DWORD nRow, DWORD nCol) override { return GetUpdateFlag(nRow, nCol); }
    void OnCellDrawn(DWORD nRow, DWORD nCol, BOOL bFlag) override { SetUpdateFlag(nRow, nCol, bFlag); }
    void RecalcRange(const CGXRange& range) override { AddRecalcRange(range); }
    void Recalc(BOOL bForceAll) override;
    void ResetRecalcState() override { ResetError(); }
    BOOL GetPendingError(CString& strMessage) override { return GetError(strMessage); }
    CObject* GetRecordedCellChanges() override { return TakeUndoInfo(); }
    BOOL ApplyRecordedCellChanges(CObject* pChanges, BOOL bApply, BOOL bBefore) override
    {
        return UndoChanges(pChanges, bApply, bBefore);
    }
    BOOL EnableCellChangeRecording(BOOL bEnable) override { return SetUndoRecording(bEnable); }

    // ---- recalculation state and errors ------------------------------------------------------
    // 1 when the cell's value changed since it was last drawn, or a formula's value is not current.
    BOOL GetUpdateFlag(DWORD nRow, DWORD nCol);
    GX_CELL* SetUpdateFlag(DWORD nRow, DWORD nCol, BOOL bSet);
    void AddRecalcRange(const CGXRange& range);
    // No error report pending from now on.
    void ResetError();
    // TRUE with the last error report (a formula that did not parse, an evaluation error, the
    // constraint violations of a recalculation) when one is pending since ResetError.
    BOOL GetError(CString& strMessage);

    // ---- undo ----------------------------------------------------------------------------------
    CGXUndoEngineCellsInfo* TakeUndoInfo();
    // Puts the cells of a record back (the displaced list, then unless bSecondOnly the removed
    // list). While recording, what they displace becomes the record's content, for a redo.
    BOOL UndoChanges(CObject* pRecord, BOOL bRecording, BOOL bSecondOnly);
    BOOL SetUndoRecording(BOOL bRecording);

    // ---- range names ---------------------------------------------------------------------------
    BOOL SetRangeName(LPCTSTR pszName, LPCTSTR pszReference);
    BOOL GetRangeName(LPCTSTR pszName, CString& strReference);
    BOOL DeleteRangeName(LPCTSTR pszName, CGXUndoEngineCellsInfo*& pUndoInfo, BOOL bRecording);

    // ---- values ----------------------------------------------------------------------------------
    BOOL SetFormulaRowCol(DWORD nRow, DWORD nCol, LPCTSTR pszFormula);
    BOOL SetTextRowCol(DWORD nRow, DWORD nCol, LPCTSTR pszText);
    BOOL SetNumberRowCol(DWORD nRow, DWORD nCol, double d);
    BOOL SetFormatRowCol(DWORD nRow, DWORD nCol, unsigned nFormat, unsigned nPlaces);
    unsigned GetFormatRowCol(DWORD nRow, DWORD nCol, unsigned* pnPlaces = nullptr);
    // What a user types: numbers, dates, "#N/A", "'text", "=formula", else text.
    BOOL SetExpressionRowCol(DWORD nRow, DWORD nCol, LPCTSTR pszText);
    BOOL GetNumberRowCol(DWORD nRow, DWORD nCol, double& d);
    BOOL GetValueRowCol(DWORD nRow, DWORD nCol, CString& strValue);
    BOOL GetExpressionRowCol(DWORD nRow, DWORD nCol, CString& strText);
    // The formula of a cell as a copy by the offsets would hold it (relative references shifted);
    // FALSE when the cell holds no formula.
    BOOL GetShiftedFormula(DWORD nRow, DWORD nCol, long nRowOffset, long nColOffset, CString& strText);
    BOOL EvaluateToText(CString& strOut, const GX_FORMULA& formula);
    BOOL ParseAndEvaluate(CString& strOut, LPCTSTR pszFormula);
    BOOL ParseExpression(LPCTSTR pszFormula, GX_FORMULA& formula);
    // Display text and edit text of an engine cell (null: empty).
    void GetValueText(GX_CELL* pCell, CString& strValue);
    void GetEditText(GX_CELL* pCell, CString& strText);

    // ---- engine settings -----------------------------------------------------------------------
    void SetIterationLimit(unsigned n);  // 0..100
    unsigned GetIterationLimit() const;
    void SetBlanksAreZeros(BOOL b);
    BOOL GetBlanksAreZeros() const;
    void SetRecalcSuspended(BOOL b);
    BOOL GetRecalcSuspended() const;
    void SetAutoRecalc(BOOL b);
    BOOL GetAutoRecalc() const;
    // Switching constraint checks on also registers the "Constraint Violation" base style.
    void SetConstraintCheck(BOOL b);
    BOOL GetConstraintCheck() const;

    int GetEngine() const { return m_nEngine; }
    GX_CELL* LookupCell(DWORD nRow, DWORD nCol) const;
    // The engine handle a record's cells belong to, 0 when that sheet is gone or was cleared since.
    static int EngineOfRecord(unsigned nSheet, unsigned nEpoch);

protected:
    WORD m_nConstraintStyleId;
    int m_nEngine;
    BOOL m_bUndoRecording;
    CGXUndoEngineCellsInfo* m_pUndoInfo;

private:
    // Passes the sheet's undo switch to the engine for the length of an operation.
    class RecordingScope {
    public:
        explicit RecordingScope(const CGXFormulaSheet& sheet) : m_s(sheet.Sheet()), m_old(m_s->undoRecording)
        {
            m_s->undoRecording = sheet.m_bUndoRecording ? 1 : 0;
        }
        ~RecordingScope() { m_s->undoRecording = m_old; }
        RecordingScope(const RecordingScope&) = delete;
        RecordingScope& operator=(const RecordingScope&) = delete;

    private:
        GX_SHEET* m_s;
        uint32_t m_old;
    };

    bool CellPos(DWORD nRow, DWORD nCol, uint32_t& row, uint32_t& col) const;
    GX_SHEET* Sheet() const { return GXGetSheet(m_nEngine); }
    void ClearEngine();
    void BeforeStore(uint32_t row, uint32_t col);
    void AfterStore(uint32_t row, uint32_t col);
    void NoteChange(uint32_t row, uint32_t col);
    BOOL StoreCell(DWORD nRow, DWORD nCol, const std::function<BOOL(uint32_t, uint32_t)>& store);
    void CollectUndo(BOOL bRecalc, BOOL bAllowRecalcFlag = TRUE);
    void RecalcNow(BOOL bForceAll);
    // Stores or marked ranges wait for a recalculation.
    bool RecalcPending() const;
    void FlushChanges();
    BOOL StoreValueFromStyle(uint32_t row, uint32_t col, const CGXStyle& style, int nType);
    BOOL StoreDate(uint32_t row, uint32_t col, LPCTSTR pszText);
    // While recording, parks for undo the cells of a range (bOnlyEmpty: the empty positions the
    // range's cells reach when shifted by dr, dc), as a store of each position would.
    void ParkCellsFor(const GX_RANGE& range, int64_t dr, int64_t dc, bool bOnlyEmpty);
    BOOL SortBlock(BOOL bRows, const CGXRange& sortRange, const CDWordArray& awOrder);
    BOOL InsertBlock(BOOL bRows, DWORD nAt, DWORD nCount);
    BOOL RemoveBlock(BOOL bRows, DWORD nFrom, DWORD nTo);
    BOOL MoveBlock(BOOL bRows, DWORD nFrom, DWORD nTo, DWORD nDest);
    void ApplyConstraintStyle(CGXStyle& style);
    CGXStylesMap* GridStylesMap() const;
    void SerializeStore(CArchive& ar);
    void SerializeLoad(CArchive& ar);

    unsigned m_nSerial;
    unsigned m_nEpoch;
    // Positions stored since the last recalculation; past a limit the whole sheet is recalculated.
    std::vector<std::pair<uint32_t, uint32_t>> m_changes;
    bool m_bManyChanges;
};
