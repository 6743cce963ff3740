// The rich edit cell's window (Windows tree only): a platform rich edit window that offers every
// message to its CGXRichEditCtrl first; the rest goes to the rich edit's own processing.
#pragma once

#ifdef _WIN32
#include <afxwin.h>
#include <richedit.h>

class CGXRichEditCtrl;
class CGXStyle;

class CGXRichEditWnd : public CWnd {
    DECLARE_DYNAMIC(CGXRichEditWnd)
public:
    explicit CGXRichEditWnd(CGXRichEditCtrl* pControl) : m_pControl(pControl) {}

    LRESULT CallDefault(UINT nMessage, WPARAM wParam, LPARAM lParam) { return DefWindowProc(nMessage, wParam, lParam); }

    // A style's alignment, font and text colour as the rich edit's formats (sizes set, masks only
    // for what the style sets; no style: empty masks), and formats back into a style.
    virtual void StyleToFormat(PARAFORMAT& pf, CHARFORMAT& cf, const CGXStyle* pStyle);
    virtual void FormatToStyle(CGXStyle& style, const PARAFORMAT& pf, const CHARFORMAT& cf);

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;

private:
    CGXRichEditCtrl* m_pControl;
};
#endif
