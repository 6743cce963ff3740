// The window part of the masked edit cell (Windows tree only): the edit cell's window, whose keys,
// characters and button releases the masked control decides first; everything else takes the
// edit cell's way.
#pragma once

#ifdef _WIN32
#include "CGXEditWnd.h"

class CGXMaskControl;

class CGXMaskEditWnd : public CGXEditWnd {
    DECLARE_DYNAMIC(CGXMaskEditWnd)
public:
    explicit CGXMaskEditWnd(CGXMaskControl* pControl);

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;

private:
    CGXMaskControl* m_pMaskControl;
};
#endif
