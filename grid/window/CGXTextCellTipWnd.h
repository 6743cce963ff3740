// The text cell tip (Windows tree only): the whole text of a cell in the cell's font, in the tip
// colours, over the cell's own text.
#pragma once

#ifdef _WIN32
#include "CGXCellTipWnd.h"
#include "CGXFont.h"

class CGXTextCellTipWnd : public CGXCellTipWnd {
public:
    CGXTextCellTipWnd() : CGXCellTipWnd(kindText) {}
    ~CGXTextCellTipWnd() override;

    // The font the text is drawn in: the style's font sized for the grid's zoom (percent).
    void SetTipFont(const CGXFont& font, int nZoom)
    {
        m_font = font;
        m_nZoom = nZoom;
        m_bFont = TRUE;
    }
    const CGXFont& GetTipFont() const { return m_font; }
    // Where the text goes, in client coordinates.
    void SetTextRect(const CRect& rect) { m_rectText = rect; }
    const CRect& GetTextRect() const { return m_rectText; }

protected:
    void PaintTip(CDC* pDC, const CRect& rectClient) override;

    CGXFont m_font;
    int m_nZoom = 100;
    BOOL m_bFont = FALSE; // without a font the text is drawn in the DC's own, as the cell is
    CRect m_rectText;
};
#endif
