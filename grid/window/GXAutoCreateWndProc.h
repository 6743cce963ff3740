// The window procedure of a registered class whose windows get their object on their first
// message (a window made with the class name alone, as a dialog template makes it): the grid
// window, the sheet tab window and the tab beam; and the registration of such a class.
#pragma once

#ifdef _WIN32
#include <afxwin.h>

#include <set>

// The objects the procedure below made for windows of TWnd: their PostNcDestroy deletes them.
template <class TWnd>
std::set<TWnd*>& GXAutoCreatedObjects()
{
    static std::set<TWnd*> objects;
    return objects;
}

// A window that already has its object (one the application created through the object) reaches
// here only for the default processing of its messages. Any other gets a new TWnd attached, which
// pfnMade (when given) sees before the first message; it is kept in GXAutoCreatedObjects, so that
// the object's PostNcDestroy knows to delete it, and the class layer's procedure takes over. No
// exception crosses the procedure: a window whose object cannot be made stays a plain window.
template <class TWnd>
LRESULT GXAutoCreateWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam, void (*pfnMade)(TWnd*) = nullptr)
{
    if (CWnd::FromHandlePermanent(hWnd))
        return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
    TWnd* pWnd = nullptr;
    try {
        pWnd = new TWnd;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    if (!pWnd || !pWnd->Attach(hWnd)) {
        delete pWnd;
        ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)&::DefWindowProc);
        return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
    if (pfnMade != nullptr)
        pfnMade(pWnd);
    GXAutoCreatedObjects<TWnd>().insert(pWnd);
    ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)&AfxWndProc);
    return AfxWndProc(hWnd, nMsg, wParam, lParam);
}

// Registers the module's global class pszName (double clicks, the arrow cursor) with the window
// procedure pfnWndProc unless the module has it; returns the name.
inline LPCTSTR GXRegisterAutoCreateClass(HINSTANCE hInstance, LPCTSTR pszName, WNDPROC pfnWndProc)
{
    WNDCLASS wc;
    if (!::GetClassInfo(hInstance, pszName, &wc)) {
        ZeroMemory(&wc, sizeof wc);
        wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
        wc.lpfnWndProc = pfnWndProc;
        wc.hInstance = hInstance;
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = pszName;
        ::RegisterClass(&wc);
    }
    return pszName;
}
#endif
