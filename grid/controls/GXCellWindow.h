// What the cell controls that edit their cell in one window of their own share (the edit, currency,
// combo-box window, list-box and date-time cells): the cell's font at the grid's zoom handed to the
// window, the cell's colours, hiding the window and giving it the focus the grid holds, which clicks
// start editing, and find and replace over the edited window's text or another cell's display text.
// The rules are window-free; natively the window calls do nothing.
#pragma once

#include <afx.h>

#include "GXWindowTypes.h"

class CGXControl;
class CGXGridCore;
class CGXStyle;
struct GXFindRecord;
typedef DWORD ROWCOL;

class GXCellWindow {
public:
    // The grid parameters' activation options that the mouse reaches.
    // activateAtInit: the current cell starts editing as soon as its control is bound to it.
    enum : WORD { activateOnTextClick = 1, activateOnAnyClick = 2 | 4, activateAtInit = 4, activateOnDblClick = 8 };
    // How Hide leaves the window.
    enum : UINT {
        hideMoveAway = 1,    // moved to an empty rectangle first (without repaint)
        hideFocusToGrid = 2, // the grid window takes the focus the window (or a child of it) had
    };

    GXCellWindow() = default;
    // Deletes the font (the window must have let go of it or be gone).
    ~GXCellWindow();
    GXCellWindow(const GXCellWindow&) = delete;
    GXCellWindow& operator=(const GXCellWindow&) = delete;

    // ---- font and colours ----

    // Gives the window the cell's font at the grid's zoom (without rotation; the default GUI font
    // when the style names none) and deletes the font it had only after that. FALSE when no font
    // could be made: the window keeps the one it has.
    BOOL SetCellFont(HWND hWnd, CGXGridCore* pGrid, const CGXStyle& style, BOOL bRedraw = TRUE);
    // The font the window was last given (null before the first).
    CFont* GetFont() const { return m_pFont; }
    // Whether the grid's properties ask for black text on white cells.
    static BOOL PASCAL IsBlackOnWhite(CGXGridCore* pGrid);
    static COLORREF PASCAL BackgroundColor(CGXGridCore* pGrid, const CGXStyle& style);
    static COLORREF PASCAL TextColor(CGXGridCore* pGrid, const CGXStyle& style);
    // The parameter object's direct deletion (off in a grid without one): Delete on a cell not
    // being edited is then the grid's, which clears the cell at once, not an empty edit's.
    static BOOL PASCAL DirectDeletion(const CGXGridCore* pGrid);

    // ---- the arrow of a combo-box cell ----

    // The arrow button's rectangle at the right edge of rect. The style is pBoundStyle (the bound
    // cell's), else with bOtherCells the cell's composed style, else none; nTextHeight is measured
    // once in its font (0 until then). With bFit and a style the arrow's height follows the text
    // height and the style's vertical alignment, nMargin pixels from the cell's edges.
    static CRect PASCAL ArrowRect(CGXControl* pControl, ROWCOL nRow, ROWCOL nCol, const CRect& rect,
                                  const CGXStyle* pBoundStyle, BOOL bOtherCells, BOOL bFit, int nMargin,
                                  int& nTextHeight);

    // ---- the window over the cell ----

    // Hides a window that is shown (caret hidden, with the grid's focus-change guard set) as nFlags
    // say; FALSE when it was not shown. The WS_VISIBLE bit counts, so a window whose grid is
    // hidden is hidden too.
    static BOOL PASCAL Hide(CGXGridCore* pGrid, HWND hWnd, UINT nFlags);
    // The window takes the keyboard focus when the grid window holds it (focus-change guard set).
    static void PASCAL TakeFocusFromGrid(CGXGridCore* pGrid, HWND hWnd);
    // WM_ERASEBKGND of the window (wParam its DC): the client area white, then in the interior of
    // pStyle (the cell's, null before the control has one). Nothing without a DC or a window.
    static void PASCAL EraseBackground(CGXGridCore* pGrid, HWND hWnd, WPARAM wParam, const CGXStyle* pStyle);
    // SetActive of a control that edits in its window hWnd; bFlag is the control's active flag.
    // The control is active only with a window, and turning active it loads its cell's style
    // afresh. When a bound control changes state its cell is invalidated, a control that stops
    // being active hiding its window first. TRUE when the cell was invalidated.
    static BOOL PASCAL SwitchActive(CGXControl* pControl, BOOL& bFlag, BOOL bActive, HWND hWnd);
    // The control's window once it exists (the class layer's window object), else null.
    static CWnd* PASCAL CreatedWnd(const CWnd* pWnd);
    // A message to the control's window; 0 without one (and natively).
    static LRESULT PASCAL Send(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);

    // ---- starting to edit with the mouse ----

    // The grid parameters' activation options (none without parameters).
    static WORD PASCAL ActivationOptions(CGXGridCore* pGrid);
    // A click starts editing with the text-click option when it hit the text, with an any-click
    // option wherever it hit.
    static BOOL PASCAL ClickActivates(WORD wOptions, BOOL bOnText);
    static BOOL PASCAL DoubleClickActivates(WORD wOptions) { return (wOptions & activateOnDblClick) != 0; }
    // The character that pt hits in the text drawn in rectText with the DrawText format nFormat
    // (GXCellTextFormat: alignments, word breaks) in the font the DC holds, on whichever line;
    // -1 beside, above or below the lines or outside the rectangle.
    static int PASCAL CharAtPoint(CDC* pDC, const CString& sText, const CRect& rectText, UINT nFormat, CPoint pt);
    // An inactive control starts editing when OnStartEditing agrees; TRUE when it is active.
    static BOOL PASCAL Activate(CGXControl* pControl);

    // ---- find and replace ----

    // The edited cell: where the find text first occurs in the window's text from the selection
    // start (bFromSelStart) or the character after it (from the start without a selection:
    // nSelStart < 0), -1 when it does not. A hit with bSelect scrolls the cell into view; the
    // control then selects it in its window.
    static int PASCAL FindInWindowText(CGXControl* pControl, const GXFindRecord& record, ROWCOL nRow, ROWCOL nCol,
                                       const CString& sText, int nSelStart, BOOL bFromSelStart, BOOL bSelect);
    // Any other cell: its display text (in the record's style, else the cell's own). A hit with
    // bSelect makes the cell current and edited, and the control's FindText selects the hit in
    // its window. TRUE on a hit.
    static BOOL PASCAL FindInCell(CGXControl* pControl, const GXFindRecord& record, ROWCOL nRow, ROWCOL nCol,
                                  BOOL bSelect);
    // Replace All in one cell: in the edited window's text from nFrom (pWindowText given) or else
    // in the cell's display text, every hit replaced; the result is stored through the grid's
    // control-text store (the cell's control turns it into its value). TRUE when anything was
    // replaced and stored; sResult is the replaced text.
    static BOOL PASCAL ReplaceAllInCell(CGXControl* pControl, const GXFindRecord& record, ROWCOL nRow, ROWCOL nCol,
                                       const CString* pWindowText, int nFrom, CString& sResult);

private:
    CFont* m_pFont = nullptr;
};

// A control's two answers about its window: the window part's class record and the window once it
// exists (wndPtr, an expression of the control); natively there is no window.
#ifdef _WIN32
#define GX_IMPLEMENT_CELL_WINDOW(control_class, wnd_class, wndPtr)                            \
    CRuntimeClass* control_class::GetWndRuntimeClass() { return RUNTIME_CLASS(wnd_class); } \
    CWnd* control_class::GetWndPtr() const { return GXCellWindow::CreatedWnd(wndPtr); }
#else
#define GX_IMPLEMENT_CELL_WINDOW(control_class, wnd_class, wndPtr)   \
    CRuntimeClass* control_class::GetWndRuntimeClass() { return nullptr; } \
    CWnd* control_class::GetWndPtr() const { return nullptr; }
#endif
