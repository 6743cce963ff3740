// A cell that shows its value as a check box, drawn from a strip of five 13 x 13 images (unchecked,
// checked, both greyed, undetermined) recoloured to the system colours, with the choice list as a
// label beside it. A click in the box or the space key toggles the value and stores it at once.
// User attributes 51019 and 51020 name the checked and unchecked texts ("1" and "0" when absent).
#pragma once

#include <vector>

#include "CGXControl.h"

class CGXCheckBox : public CGXControl {
    GX_DECLARE_CONTROL(CGXCheckBox)
public:
    enum { idControl = 52516, idControl3d = 52523 };
    enum { idCheckedValue = 51019, idUncheckedValue = 51020 };
    enum { idBitmap3d = 20024, idBitmapFlat = 20026 };
    enum { nBoxSize = 13 };
    // State flags of ComputeState: neither checked nor unchecked shows the undetermined image.
    enum { stateCurrent = 1, stateGrey = 2, stateChecked = 4, stateUnchecked = 8 };
    // Alignment flags of the box and its label.
    enum { alignCenter = 1, alignRight = 2, alignVCenter = 4, alignBottom = 8 };

    // Bitmap ids 0 choose the defaults: the 3-D or flat strip on screen, the flat one in print.
    CGXCheckBox(CGXGridCore* pGrid, BOOL bDraw3d = FALSE, UINT nScreenBitmapId = 0, UINT nPrintBitmapId = 0);
    ~CGXCheckBox() override;

    // The box and the label's text, grown by the margins and the style's borders.
    CSize CalcSize(CDC* pDC, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, const CGXStyle* pStandardStyle,
                   BOOL bVert) override;
    // Background, the box for the cell's state, the label right of it, then the children.
    void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
              const CGXStyle* pStandardStyle) override;
    // A pasted or stored text: the checked or unchecked text in any letter case, a number equal to
    // one of them ("-1.0" for -1), or a text that means true or false (TruthOf), becomes the cell's
    // own spelling of that value; a tri-state cell empties any other text (undetermined), a
    // two-state cell refuses it (FALSE).
    BOOL TextToValue(CString& str, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pOldStyle) override;
    // The box is pressed while the button is held over it; a release over it toggles.
    BOOL OnMouseMove(UINT nFlags, CPoint pt) override;
    BOOL OnLButtonDown(UINT nFlags, CPoint pt) override;
    BOOL OnLButtonUp(UINT nFlags, CPoint pt) override;
    BOOL OnLButtonDblClk(UINT nFlags, CPoint pt) override;
    // The space key toggles.
    BOOL ProcessKeys(CWnd* pSender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The toggle: the next value stored into the cell.
    void OnClickedButton(CGXChild* pChild) override;
    // The strips follow the new system colours.
    void OnGridSysColorChange() override;
    void OnGridCancelMode() override;

    virtual WORD ComputeState(ROWCOL nRow, ROWCOL nCol, const CGXStyle& style);
    virtual void DrawCheckBox(CDC* pDC, const CRect& rect, WORD nState, UINT nAlign, const CString& strLabel);
    virtual CRect ComputeCheckBoxRect(CDC* pDC, const CRect& rect, const CString& strLabel, UINT nAlign);
    // The colour that replaces a placeholder colour of the strip (on screen or in print).
    virtual COLORREF MapBitmapColor(COLORREF rgb, BOOL bForPrint);
    // Loads both strips and recolours them; FALSE when the screen strip is missing.
    virtual BOOL LoadCheckBoxBitmaps();

    static void AFXAPI RegisterUserAttributes(CGXStylesMap* pStylesMap);

    // ---- the rules, without a device ----
    // The style's alignment as alignment flags.
    static UINT AFXAPI AlignmentFlags(const CGXStyle& style);
    // The box's rectangle in the cell's inner rectangle for a label line of nLineHeight and a
    // block (box and label) of nBlockWidth.
    static CRect AFXAPI PlaceBox(const CRect& rect, int nLineHeight, int nBlockWidth, UINT nAlign);
    // The strip image for state flags.
    static int AFXAPI ImageIndex(WORD nState);
    static CString AFXAPI CheckedText(const CGXStyle& style);
    static CString AFXAPI UncheckedText(const CGXStyle& style);
    static BOOL AFXAPI IsTriState(const CGXStyle& style);
    // 1 for a text that means true ("true", "yes", "on" in any letters, a plain decimal number
    // exactly equal to 1), 0 for one that means false, -1 for any other.
    static int AFXAPI TruthOf(const CString& strText);
    // The value after a click: unchecked after checked; for a tri-state cell undetermined (empty)
    // after unchecked; else checked.
    static CString AFXAPI ToggledValue(const CGXStyle& style);

    BOOL Is3d() const { return m_bDraw3d; }
    BOOL IsPressed() const { return m_bPressed; }
    UINT GetScreenBitmapId() const { return m_nScreenBitmapId; }
    UINT GetPrintBitmapId() const { return m_nPrintBitmapId; }
    // The recoloured packed bitmap (header, colour table, bits); empty until loaded.
    const std::vector<BYTE>& GetScreenBitmap() const { return m_screenBitmap; }
    const std::vector<BYTE>& GetPrintBitmap() const { return m_printBitmap; }

protected:
    // The box where it lies in the bound cell, measured on the grid's DC.
    CRect BoxRectOfCell(const CGXStyle& style);
    // Presses the box when the point lies in it (shared by both check-box classes).
    BOOL PressBox(const CGXStyle& style, CPoint pt);

    BOOL m_bDraw3d;
    std::vector<BYTE> m_screenBitmap;
    std::vector<BYTE> m_printBitmap;
    UINT m_nScreenBitmapId;
    UINT m_nPrintBitmapId;
    int m_nBoxSize = nBoxSize;
    BOOL m_bPressed = FALSE;
    CRect m_rectBox;
};
