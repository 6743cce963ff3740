// An edit window with a bitmap push button inside its own border (in the non-client area), at the
// right edge by default. A click on the button, F4 or Alt+Down fires the button's action, which
// sends WM_COMMAND (control id, notification 0) to the parent unless a derived class replaces it.
// Windows tree only: natively the class is empty so that its users compile in both trees.
#pragma once

#include <afx.h>

#include "GXWindowTypes.h"

class CGXBDropEdit
#ifdef _WIN32
    : public CEdit
#endif
{
public:
    // Button state bits.
    enum : BYTE { stPressed = 1, stCaptured = 2, stRight = 4 };

    CGXBDropEdit() = default;
#ifdef _WIN32
    ~CGXBDropEdit() override;
#else
    virtual ~CGXBDropEdit() = default;
#endif

#ifdef _WIN32
    DECLARE_DYNAMIC(CGXBDropEdit)

    // Whether a point lies on the button: client coordinates of this window when bClient, else
    // screen coordinates.
    virtual BOOL HitTestButton(int x, int y, BOOL bClient);
    virtual void OnButtonClicked();
    // The button face at rect (coordinates of hDC), pressed or not.
    virtual void DrawButton(HDC hDC, const RECT& rect);

    // Loads the face image (resource id; 0 removes it) and lets the frame make room for it. A
    // failed load leaves no image and no button space.
    BOOL SetBitmap(UINT nID);
    HBITMAP GetBitmap() const { return m_hBitmap; }
    UINT GetBitmapID() const { return m_nBitmapID; }
    BOOL HasButton() const { return m_hBitmap != nullptr; }
    // The button's place relative to the window's top-left corner (empty without an image). Kept
    // in window coordinates so that it stays right when the window moves without being resized.
    const RECT& GetButtonRect() const { return m_rectButton; }
    BYTE GetButtonState() const { return m_nState; }
    void SetButtonOnRight(BOOL bRight);

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;
    // The drop button's share of a message; TRUE when it took it.
    BOOL DropButtonMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
    void RedrawButton();
    void SetPressed(BOOL bPressed);
    // Paints the button into the window's frame, embossed when the window is disabled.
    void PaintButton();

    RECT m_rectButton = {0, 0, 0, 0};
    HBITMAP m_hBitmap = nullptr;
    UINT m_nBitmapID = 0;
    BYTE m_nState = stRight;
    WORD m_nLeftMargin = 1;
    WORD m_nRightMargin = 1;
#endif
};
