#include "CGXTabInfo.h"

#ifdef _WIN32
CGXTabInfo::CGXTabInfo()
{
    ZeroMemory(&siHorz, sizeof siHorz);
    ZeroMemory(&siVert, sizeof siVert);
}

CGXTabInfo::~CGXTabInfo()
{
    if (bDeleteExtra && pExtra != nullptr) {
        if (pExtra->m_hWnd != nullptr)
            pExtra->DestroyWindow();
        delete pExtra;
    }
}

void CGXTabInfo::SheetDeletesItself(CWnd*) {}
#endif
