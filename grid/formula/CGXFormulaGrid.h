// A grid whose data object is the formula sheet. The sheet is created by the grid's start-up in
// place of the plain store and registered under its parameter object (it looks up the grid's
// styles there); values the user types are stored as entered, so that "=A1+1" becomes a formula
// and "12" a number; the current cell hands its editor the formula, not its result. The grid's
// own operations, called with these kinds, do the rest: the edit's store recalculates, repaints
// the changed cells and shows a recalculation error.
#pragma once

#include "CGXData.h"
#include "CGXGridCore.h"

class CGXFormulaSheet;

// The grid's data object when it is a formula sheet, else null.
CGXFormulaSheet* GXGetFormulaSheet(const CGXGridCore& grid);
// Lets the grid's formula sheet find the parameter object (and with it the styles map).
void GXRegisterFormulaSheet(const CGXGridCore& grid);
// Forgets the registration when the grid takes the sheet with it.
void GXUnregisterFormulaSheet(const CGXGridCore& grid);
// The value kind for a cell store of the grid: a plain store of a cell on a formula sheet is
// taken as typed (GX_VALUE_ENTERED).
int GXFormulaStoreKind(const CGXGridCore& grid, ROWCOL nRow, ROWCOL nCol, int nKind);
// The value kind for reading a cell: the current cell's value alone, the text its editor is
// given, is read as entered (the formula); drawing and every other read get the result.
int GXFormulaReadKind(CGXGridCore& grid, ROWCOL nRow, ROWCOL nCol, int nKind);
// Whether the grid's formula sheet holds a formula in the cell.
BOOL GXFormulaCellHasFormula(const CGXGridCore& grid, ROWCOL nRow, ROWCOL nCol);

// A copy or cut pasted into the grid that made it copies or moves the cells themselves, so that
// formulas come along with their relative references adjusted (a copy) or references to the moved
// cells following them (a cut); other programs read the copied values from the clipboard's text.
void GXCopyFormulasDirectly(CGXGridCore& grid);

// Brings the dependents of what the grid stored up to date (the sheet's recalculation settings
// decide) and repaints the cells whose values changed.
void GXRecalcAfterStore(CGXGridCore& grid);

// The source cell's formula as a copy to (nRow, nCol) holds it, or its text constant or number as
// entered; FALSE for any other cell.
BOOL GXFormulaFillText(const CGXGridCore& grid, ROWCOL nSrcRow, ROWCOL nSrcCol, ROWCOL nRow, ROWCOL nCol,
                       CString& strText);

// Base: CGXGridCore for a window-less grid, CGXGridWnd for a grid window.
template <class Base>
class CGXFormulaGridT : public Base {
public:
    using Base::Base;
    ~CGXFormulaGridT() override { GXUnregisterFormulaSheet(*this); }

    void InitGridCore() override
    {
        this->m_strDataClassName = "CGXFormulaSheet";
        // Undo collects and restores what the user typed.
        this->m_nDefaultCellKind = GX_VALUE_ENTERED;
        Base::InitGridCore();
        GXRegisterFormulaSheet(*this);
        GXCopyFormulasDirectly(*this);
    }
    void SetParam(CGXGridParam* pParam, BOOL bOwn = TRUE) override
    {
        GXUnregisterFormulaSheet(*this);
        Base::SetParam(pParam, bOwn);
        GXRegisterFormulaSheet(*this);
        GXCopyFormulasDirectly(*this);
    }
    BOOL StoreStyleRowCol(ROWCOL nRow, ROWCOL nCol, const CGXStyle* pStyle, int mt, int nKind = 0) override
    {
        return Base::StoreStyleRowCol(nRow, nCol, pStyle, mt, GXFormulaStoreKind(*this, nRow, nCol, nKind));
    }
    // Every store of the grid marks the document modified once its cells are stored (values,
    // paste, clear, fill, replace, copies and moves): the dependents are recalculated and the cells
    // that changed repainted before the grid paints or answers anything else.
    void SetModifiedFlag(BOOL bModified = TRUE) override
    {
        Base::SetModifiedFlag(bModified);
        if (bModified)
            GXRecalcAfterStore(*this);
    }
    BOOL GetFillFormulaRowCol(ROWCOL nSrcRow, ROWCOL nSrcCol, ROWCOL nRow, ROWCOL nCol, CString& strText) override
    {
        return GXFormulaFillText(*this, nSrcRow, nSrcCol, nRow, nCol, strText);
    }
    // Find, Replace and Replace All look at the text a cell shows. A formula cell is found by its
    // result, and a replacement keeps its formula: the shown text is not stored over it.
    BOOL ReplaceText(LPCTSTR pszFind, BOOL bNext, BOOL bCase, LPCTSTR pszReplace) override
    {
        ReplacingScope replacing(m_bReplacing);
        return Base::ReplaceText(pszFind, bNext, bCase, pszReplace);
    }
    BOOL ReplaceAllText(LPCTSTR pszFind, LPCTSTR pszReplace, BOOL bCase) override
    {
        ReplacingScope replacing(m_bReplacing);
        return Base::ReplaceAllText(pszFind, pszReplace, bCase);
    }
    BOOL SetControlTextRowCol(ROWCOL nRow, ROWCOL nCol, const CString& strText, UINT flags,
                              const CGXStyle* pStyle = nullptr) override
    {
        if (m_bReplacing && GXFormulaCellHasFormula(*this, nRow, nCol))
            return FALSE;
        return Base::SetControlTextRowCol(nRow, nCol, strText, flags, pStyle);
    }
    BOOL GetStoredStyleRowCol(ROWCOL nRow, ROWCOL nCol, CGXStyle& style, int mt, int nKind) override
    {
        return Base::GetStoredStyleRowCol(nRow, nCol, style, mt, GXFormulaReadKind(*this, nRow, nCol, nKind));
    }

private:
    struct ReplacingScope {
        BOOL& flag;
        BOOL old;
        explicit ReplacingScope(BOOL& f) : flag(f), old(f) { flag = TRUE; }
        ~ReplacingScope() { flag = old; }
    };
    BOOL m_bReplacing = FALSE;  // a find's replacement is storing
};
