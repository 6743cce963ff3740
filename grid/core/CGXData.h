// The grid's cell store: the stored styles of whole rows, whole columns and single cells, with
// the row and column counts. Copy, move, sort and archive work is done by installed features;
// the formula sheet derives from it and overrides the hooks.
#pragma once

#include <afx.h>

#include "CGXRange.h"
#include "CGXStyle.h"
#include "CGXStylePtrArray.h"
#include "CGXStylePtrArrayPtrArray.h"

class CGXGridParam;
class CGXGridGlobals;
class CGXDataUndoMoveCellsInfo;

// Kind of StoreStyleRowCol/GetStyleRowCol: a row style (row != 0) or column style (row 0).
#define GX_ROWCOL_STYLE (-1)
// Kind of a cell style whose value was entered: the value is typed as a number when it reads as one.
#define GX_VALUE_ENTERED 1

class CGXData : public CObject {
    DECLARE_SERIAL(CGXData)
public:
    CGXData();
    ~CGXData() override;

    void Serialize(CArchive& ar) override;
    virtual void DeleteContents();
    virtual CGXData& Assign(const CGXData& src);
    virtual void InitParam(CGXGridParam* pParam);
    virtual DWORD GetRowCount() const;
    virtual DWORD GetColCount() const;
    virtual BOOL SetRowCount(DWORD nRows);
    virtual BOOL SetColCount(DWORD nCols);
    virtual BOOL InsertRows(DWORD nRow, DWORD nCount);
    virtual BOOL InsertCols(DWORD nCol, DWORD nCount);
    virtual BOOL RemoveRows(DWORD nFromRow, DWORD nToRow);
    virtual BOOL RemoveCols(DWORD nFromCol, DWORD nToCol);
    virtual BOOL MoveRows(DWORD nFromRow, DWORD nToRow, DWORD nDestRow);
    virtual BOOL MoveCols(DWORD nFromCol, DWORD nToCol, DWORD nDestCol);
    virtual BOOL CopyCells(CGXRange rg, DWORD nRow, DWORD nCol);
    virtual BOOL MoveCells(CGXRange rg, DWORD nRow, DWORD nCol, CGXDataUndoMoveCellsInfo*& pUndoInfo, BOOL bCreateUndoInfo,
                           int nMode);
    virtual BOOL StoreStyleRowCol(DWORD nRow, DWORD nCol, const CGXStyle* pStyle, int mt, int nType = 0);
    virtual BOOL GetStyleRowCol(DWORD nRow, DWORD nCol, CGXStyle& style, int mt, int nType = 0);
    virtual BOOL SortRows(const CGXRange& sortRange, const CDWordArray& awOrder);
    virtual BOOL SortCols(const CGXRange& sortRange, const CDWordArray& awOrder);

    // Hooks of a formula-capable store; the plain store answers 0 and does nothing.
    virtual BOOL NeedsEvaluation(DWORD nRow, DWORD nCol);
    virtual void OnCellDrawn(DWORD nRow, DWORD nCol, BOOL bFlag);
    virtual void RecalcRange(const CGXRange& range);
    virtual void Recalc(BOOL bForceAll);
    virtual void ResetRecalcState();
    virtual BOOL GetPendingError(CString& strMessage);
    virtual CObject* GetRecordedCellChanges();
    virtual BOOL ApplyRecordedCellChanges(CObject* pChanges, BOOL bApply, BOOL bBefore);
    virtual BOOL EnableCellChangeRecording(BOOL bEnable);
    // Told by the grid before the cells of range change, and when a batch of changes is done;
    // nothing here.
    virtual void PrepareDataRange(const CGXRange& range);
    virtual void FinishDataChange(BOOL bFlag);
    virtual BOOL DataHookA(DWORD dw1, DWORD dw2, DWORD dw3);
    virtual BOOL DataHookB(DWORD dw1, DWORD dw2);
    virtual BOOL DataHookC(DWORD dw1, DWORD dw2, DWORD dw3);

    DWORD m_nRows;
    DWORD m_nCols;
    CGXStylePtrArray m_apaRowStyles;
    CGXStylePtrArray m_apaColStyles;
    CGXStylePtrArrayPtrArray m_apapCellStyle;
    CGXStyle m_styleScratch;
    CGXStyle m_styleScratch2;
    CGXGridGlobals* m_pAppData;
    // Set by a store that gave up evaluating (the grid's Recalc then stops), with the text of what
    // went wrong; Recalc clears both before it asks.
    BOOL m_bAborted = FALSE;
    CString m_strError;

private:
    CGXData(const CGXData&) = delete;
    CGXData& operator=(const CGXData&) = delete;
    BOOL StoreStyleAt(DWORD nRow, DWORD nCol, const CGXStyle* pStyle, int mt, int nType);
    BOOL StoreRowColStyle(CGXStylePtrArray& styles, DWORD nIndex, const CGXStyle* pStyle, int mt);
    void ApplyValueTyping(CGXStyle& stored, const CGXStyle& given, int mt, int nType) const;
};

// Reads a CGXData (or derived) object reference from the archive.
CArchive& AFXAPI GXReadDataObject(CArchive& ar, CGXData*& pData);
