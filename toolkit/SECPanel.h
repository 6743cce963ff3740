// A light-weight rectangle of the month calendar (no window of its own): rings of frame, bevel and
// mark around an interior that a subclass fills with its content. The content panels (title,
// weekday bar, day box) hold it as a virtual base, so that a family of calendars may give its
// panels a base of its own beside their content and still have one panel in each.
#pragma once

#include <afxwin.h>

class SECPanel : public CObject {
    DECLARE_SERIAL(SECPanel)
public:
    // Behaviour bits.
    enum : DWORD {
        CloseOnClick = 0x100, // a click accepts (posts the accept message to the owner)
        AllowSelected = 0x4000,
        AllowSecondState = 0x8000,
    };
    // Style bits.
    enum : DWORD {
        CenterText = 0x80,
        GrayOutside = 0x100, // day boxes: grey text outside the displayed month
    };
    static constexpr UINT kAcceptMessage = 0x602;

    SECPanel();
    ~SECPanel() override = default;

    virtual BOOL Create(CWnd* pOwner, const RECT& rect, DWORD dwStyle, DWORD dwBehavior, int nBevel = 3,
                        int nBevel2 = 2);

    CRect GetRect() const { return m_rect; }
    virtual void SetRect(const RECT& rect);
    CRect GetInteriorRect() const;
    BOOL PtInPanel(CPoint point) const { return m_rect.PtInRect(point); }

    DWORD GetStyle() const { return m_dwStyle; }
    DWORD GetBehavior() const { return m_dwBehavior; }
    DWORD SetStyle(DWORD dwStyle);
    DWORD SetBehavior(DWORD dwBehavior);

    BOOL IsSelected() const { return m_bSelected; }
    BOOL SetSelected(BOOL bSelected, BOOL bRedraw);
    DWORD GetSecondState() const { return m_dwSecondState; }
    // Stored only when the behaviour allows a second state.
    BOOL SetSecondState(DWORD dwState, BOOL bRedraw);

    COLORREF GetMarkColor() const { return m_crMark; }
    COLORREF SetMarkColor(COLORREF cr);
    void SetTextColor(COLORREF cr) { m_crText = cr; }
    void SetGrayColor(COLORREF cr) { m_crGray = cr; }
    COLORREF GetTextColor() const { return m_crText; }
    COLORREF GetGrayColor() const { return m_crGray; }
    void SetFont(CFont* pFont) { m_pFont = pFont; }
    CFont* GetFont() const { return m_pFont; }
    const CString& GetText() const { return m_strText; }
    BOOL IsCreated() const { return m_bCreated; }
    int GetInnerOffset() const { return m_nMarkEnd; }

    // Posts the accept message to the owner when the close flag is set; TRUE when it did.
    BOOL NotifyClose();
    // The message NotifyClose posts (the owning calendar's accept request).
    void SetCloseMessage(UINT nMessage) { m_nCloseMessage = nMessage; }

    virtual BOOL Draw(CDC* pDC);
    virtual void Recalc();
    // The size the content needs with the given font (the panel's own when null).
    virtual CSize NaturalSize(CDC* pDC, CFont* pFont);

protected:
    virtual BOOL DrawFrame(CDC* pDC);
    virtual BOOL DrawBevel(CDC* pDC);
    virtual BOOL DrawInterior(CDC* pDC);
    virtual BOOL DrawContent(CDC* pDC);
    virtual BOOL DrawMark(CDC* pDC);
    BOOL DrawBevelLines(CDC* pDC, COLORREF crTopLeft, COLORREF crBottomRight, int nFirst, int nLast);
    void Redraw();
    void MarkForRecalc() { m_bNeedRecalc = TRUE; }
    // Draws text clipped to the interior: centred with CenterText, else from a tenth inside.
    void DrawInteriorText(CDC* pDC, const CString& text, COLORREF cr);

    COLORREF m_crGray;
    CWnd* m_pOwner = nullptr;
    DWORD m_dwBehavior = 0xC000;
    DWORD m_dwStyle = 383;
    CString m_strText;
    CRect m_rect;
    int m_nBevel = 3;
    int m_nBevel2 = 2;
    BOOL m_bSelected = FALSE;
    DWORD m_dwSecondState = 0;
    COLORREF m_crFrame = RGB(0, 0, 0);
    COLORREF m_crMark = RGB(255, 0, 0);
    COLORREF m_crText;
    BOOL m_bNeedRecalc = TRUE;
    BOOL m_bCreated = FALSE;
    int m_nFrameEnd = 0;
    int m_nBevelEnd = 0;
    int m_nMarkEnd = 0;
    int m_nStart = 0;
    CFont* m_pFont = nullptr;
    UINT m_nCloseMessage = kAcceptMessage;
};
