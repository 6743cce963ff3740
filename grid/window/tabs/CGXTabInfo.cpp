#include "CGXTabInfo.h"

#ifdef _WIN32
#include <set>

namespace {

// Every tab alive, so that a sheet deleting itself reaches the tabs that name it.
std::set<CGXTabInfo*>& LiveTabs()
{
    static std::set<CGXTabInfo*> tabs;
    return tabs;
}

} // namespace

CGXTabInfo::CGXTabInfo()
{
    ZeroMemory(&siHorz, sizeof siHorz);
    ZeroMemory(&siVert, sizeof siVert);
    LiveTabs().insert(this);
}

CGXTabInfo::~CGXTabInfo()
{
    LiveTabs().erase(this);
    // Destroying the window may delete the sheet (it then tells, and pExtra becomes null).
    if (bDeleteExtra && pExtra != nullptr && pExtra->m_hWnd != nullptr) {
        LiveTabs().insert(this);
        pExtra->DestroyWindow();
        LiveTabs().erase(this);
    }
    if (bDeleteExtra)
        delete pExtra;
}

void CGXTabInfo::SheetDeletesItself(CWnd* pSheet)
{
    for (CGXTabInfo* pTab : LiveTabs())
        if (pTab->pExtra == pSheet)
            pTab->pExtra = nullptr;
}
#endif
