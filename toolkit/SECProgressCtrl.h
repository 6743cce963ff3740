// A progress bar that paints itself through an off-screen bitmap: bar and background colours,
// horizontal or vertical, optional percentage or custom text, auto-advance on a timer.
#pragma once

#include "SECProgressLayout.h"

#include <afxcmn.h>
#include <afxwin.h>

namespace varnex {
namespace foundation {

// A range may run high to low, in which case progress means a falling position. Public setters may
// be called before the window exists: they store their values, and those that message or
// invalidate the window check its handle first.
class SECProgressCtrl : public CProgressCtrl {
    DECLARE_DYNCREATE(SECProgressCtrl)
public:
    SECProgressCtrl();
    ~SECProgressCtrl() override;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwExStyle);
    virtual BOOL SubclassCtrl(UINT nID, CWnd* pParent);
    virtual void SetRange(int nLower, int nUpper);
    // Returns the previous position. bPump paints at once, for callers that are busy in a loop.
    virtual int SetPos(int nPos, BOOL bPump = FALSE);
    virtual int OffsetPos(int nDelta, BOOL bPump = FALSE);
    virtual int SetStep(int nStep);
    virtual void SetColors(COLORREF crBar, COLORREF crBackground);
    virtual void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    virtual void SetTextFormat(LPCTSTR lpszText);
    virtual CString GetTextFormat() const;
    virtual int StepIt(BOOL bPump = FALSE);
    virtual void Initialise();
    // Interval in milliseconds; needs an existing window. The timer ends by itself at the upper
    // bound.
    virtual BOOL AutoAdvance(UINT nInterval);
    virtual BOOL UpdateClientRect();
    virtual void FillBar(CDC* pDC, const CRect& rect);
    virtual void FillBackground(CDC* pDC, const CRect& rect);
    virtual void DrawPercentText(CDC* pDC, float percent, const CRect& background, const CRect& bar);
    virtual void OnPrepareText(CString& text) { (void)text; }
    virtual void DrawProgress(CDC* pDC);
    virtual void CalcBarRect(float percent, CRect& bar, CRect& background);
    virtual BOOL PaintBuffered(CDC* pDC, float percent, const CRect& bar, const CRect& background);
    virtual float GetFraction() const;

    int GetPos() const { return m_nPos; }
    int GetStep() const { return m_nStep; }
    DWORD GetStyleWord() const { return m_dwStyle; }
    // Only stores the word; no repaint follows, and the paint mode changes with the next message
    // handled.
    void SetStyleWord(DWORD dw) { m_dwStyle = dw; }
    BOOL IsRedrawOn() const { return m_bRedraw; }

    static constexpr UINT_PTR kTimerId = 256;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnSetRedraw(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    BOOL IsNative() const { return (m_dwStyle & SECProgressLayout::Native) != 0; }
    // The position has reached the upper bound, from either side of the range.
    bool AtUpperBound() const;
    static void PumpPaintMessages();

    // Not clamped to the range, so it can lie beyond either bound.
    int m_nPos = 0;
    int m_nStep = 10;
    int m_nLower = 0;
    int m_nUpper = 100;
    // A COLORREF holds blue in its high byte, so this is a dark blue.
    COLORREF m_crBar = 0x800000;
    COLORREF m_crBackground = 0xFFFFFF;
    // Borrowed and never deleted here; the font must live as long as the control may paint with
    // it. Null keeps the context's own font.
    CFont* m_pFont = nullptr;
    BOOL m_bRedraw = TRUE;
    // Set by Create and SubclassCtrl; once TRUE, Create refuses to run again.
    BOOL m_bAttached = FALSE;
    CString m_strText;
    DWORD m_dwStyle = 0x4100;
    // Cached client area used by all drawing. An override of UpdateClientRect must keep it
    // current, since OnSize refreshes it through that method.
    CRect m_rcClient;
    // Starts as the fixed id, so stopping before the first start names no other timer.
    UINT_PTR m_nTimer = kTimerId;
};

} // namespace foundation
} // namespace varnex
