// Two grid views of one document side by side in a frame, the second sharing the first's
// parameter object, so both show the same cells; each grid hears the document's hints. Windows
// tests only.
#pragma once

#include <afxext.h>

#include "CGXGridWnd.h"

namespace gridviews {

// A view showing a grid; a hint the document hands it goes to its grid.
class GridView : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM, CObject* pHint) override
    {
        if (grid.m_pUpdateHintImp)
            grid.m_pUpdateHintImp->HintUpdate(&grid, pHint);
    }
    CGXGridWnd grid;
};

// Joins view i's grid to the document (the second view's to the first's parameter object), before
// the grid's window is made.
inline void Attach(CDocument& doc, GridView (&views)[2], int i)
{
    GridView& v = views[i];
    doc.AddView(&v);
    v.grid.m_pGridDoc = &doc;
    v.grid.m_pViewContext = &v;
    v.grid.InstallUpdateHint();
    if (i == 1)
        v.grid.SetParam(views[0].grid.GetParam(), FALSE);
}

// Makes the two views in hFrame, each nWidth x nHeight with a gap of 10 between them; FALSE when
// a window could not be made.
inline bool Open(HWND hFrame, CDocument& doc, GridView (&views)[2], int nWidth, int nHeight)
{
    for (int i = 0; i < 2; i++) {
        GridView& v = views[i];
        const int x = i * (nWidth + 10);
        if (!v.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(x, 0, x + nWidth, nHeight),
                      CWnd::FromHandle(hFrame), 200 + i))
            return false;
        Attach(doc, views, i);
        if (!v.grid.Create("CGXGridWnd", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, nWidth, nHeight), &v, 100))
            return false;
        v.grid.Initialize();
    }
    return true;
}

inline void Close(CDocument& doc, GridView (&views)[2])
{
    for (GridView& v : views) {
        if (v.grid.m_hWnd)
            v.grid.DestroyWindow();
        doc.RemoveView(&v);
        if (v.m_hWnd)
            v.DestroyWindow();
    }
}

} // namespace gridviews
