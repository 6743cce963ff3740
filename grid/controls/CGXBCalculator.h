// The calculator window: a display line over a keypad of 20 keys, driven by mouse and keyboard.
// The arithmetic is GXCalcEngine's; this class lays the keys out from the owner's font, paints,
// and turns clicks and keys into operation codes. Windows tree only (natively the class exists
// without a window so that the engine's users compile in both trees).
#pragma once

#include <afx.h>

#include <memory>
#include <vector>

#include "CGXBCalcBtn.h"
#include "GXCalcEngine.h"
#include "GXWindowTypes.h"

// Window style bits of the calculator: a two-pixel 3-D border, and (popup) close after "=".
#define GXCALC_BORDER 0x0001L
#define GXCALC_CLOSEONEQUALS 0x0010L

class CGXBCalculator
#ifdef _WIN32
    : public CWnd
#endif
{
public:
    typedef std::vector<std::unique_ptr<CGXBCalcBtn>> CGXBCalcBtnArray;
    enum { stCapture = 1, stLeadByte = 2, stValueSet = 4 };

    CGXBCalculator();
#ifdef _WIN32
    ~CGXBCalculator() override;
#else
    virtual ~CGXBCalculator();
#endif

    // Clear all, then the value is the accumulator and is shown; kept through creation.
    void SetValue(double d);
    void Reset() { m_engine.Reset(); }
    GXCalcEngine& Engine() { return m_engine; }
    const CGXBCalcBtnArray& Buttons() const { return m_buttons; }
    // The keypad in its order: 6 rows, the decimal key labelled with the separator.
    static void BuildKeypad(CGXBCalcBtnArray& buttons, TCHAR cDecimal, LPCTSTR pszEnterLabel);

#ifdef _WIN32
    DECLARE_DYNAMIC(CGXBCalculator)
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pOwner, UINT nID = 0);
    // Index of the key under a client point, or -1.
    int HitTestButton(POINT pt) const;
    // What the display shows: "Error " in the error state.
    CString GetDisplayedText() const;

    // The separator the calculator shows and types, from the locale unless set before creation.
    CString m_strDecimalSeparator;
    void TakeDecimalSeparator();

    virtual BOOL CreateButtons(CWnd* pOwner);
    virtual BOOL CreateDisplayFont(CWnd* pOwner);
    virtual BOOL DispatchOperation(int nCode);
    virtual CString GetDecimalSeparator();
    virtual UINT GetClassStyle() { return 0; }
    virtual void DrawCalculator(HDC hDC, const RECT* prcUpdate);

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;
    // Presses a key as a typed character would: shown pressed, run, shown released.
    void PressButton(int nIndex);
    void InvalidateButton(int nIndex);
    BOOL IsPopup() const;
    // Window size for the laid-out client size (style bits and border added).
    SIZE WindowSize(DWORD dwStyle, DWORD dwExStyle) const;
    BOOL RegisterClass(CString& sClass);

    BYTE m_cLeadByte = 0;
    // The key that gives the next character was the keypad's decimal key.
    BOOL m_bDecimalKey = FALSE;
    DWORD m_dwState = 0;
    CFont m_fontButton;
    CFont m_fontDisplay;
    HBITMAP m_hEnterImage = nullptr;
    int m_nCapture = -1;
#endif
    RECT m_rectDisplay = {0, 0, 0, 0};
    SIZE m_sizeClient = {0, 0};
    // Layout: unit width and height, top margin, left margin, vertical gap, horizontal gap.
    int m_nUnitX = 0, m_nUnitY = 0;
    const int m_nTopMargin = 1, m_nLeftMargin = 4, m_nVertGap = 1, m_nHorzGap = 0;
    GXCalcEngine m_engine;
    CGXBCalcBtnArray m_buttons;
};
