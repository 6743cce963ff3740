/*
 * Lets the user pick a folder, either in an old-style common file dialog with its file items
 * hidden or in the shell's folder browser. RunModal chooses by the mode bit; both ways leave the
 * result in m_szPath and m_ofn.nFileOffset, from which GetFolder derives the folder. Call
 * GetFolder after RunModal has returned IDOK.
 */
#include "SECDirSelectDlg.h"

#include "SECBrowsePath.h"

#include <shlobj.h>

namespace {
// The data is the start folder's item list, passed in through lParam. FALSE as the message's
// WPARAM says that it is an item list and not a path string.
int CALLBACK BrowseCallback(HWND hwnd, UINT msg, LPARAM, LPARAM data) {
    if (msg == BFFM_INITIALIZED && data)
        ::SendMessageA(hwnd, BFFM_SETSELECTIONA, FALSE, data);
    return 0;
}
} // namespace

SECDirSelectDlg::SECDirSelectDlg(UINT nMode, LPCTSTR lpszTitle, LPCTSTR lpszStartFolder, CWnd* pParent,
                                 DWORD dwFlags)
    : CFileDialog(FALSE, nullptr, nullptr, dwFlags ? dwFlags : 0x56, "(nofiles)|NOFILES.$$$||", pParent),
      m_strTitle(lpszTitle ? lpszTitle : ""), m_strStartFolder(lpszStartFolder ? lpszStartFolder : ""),
      m_pParentWnd(pParent), m_nMode(nMode) {
    // m_ofn holds bare pointers into this object's buffer and strings, so the two strings must not
    // be changed after construction.
    m_ofn.lpstrFile = m_szPath;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrTitle = m_strTitle;
    m_ofn.lpstrInitialDir = m_strStartFolder;
    // InitDialogItems works on the controls of the old-style dialog, which is what the common
    // dialog shows without this flag.
    m_ofn.Flags &= ~DWORD(OFN_EXPLORER);
    m_ofn.hInstance = AfxGetResourceHandle();
    m_ofn.lpTemplateName = MAKEINTRESOURCEA(kTemplateId);
    // Without the template in the resources the dialog runs in its plain form.
    if (!::FindResourceA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kTemplateId), RT_DIALOG))
        m_ofn.Flags &= ~DWORD(OFN_ENABLETEMPLATE);
}

INT_PTR SECDirSelectDlg::RunModal() {
    if (m_nMode & ClassicMode) {
        m_ofn.Flags |= OFN_ENABLEHOOK;
        m_ofn.lpfnHook = ClassicHook;
        // The hook is static; lCustData is how it finds its way back to this object.
        m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
        return CFileDialog::DoModal();
    }
    CString folder;
    if (!BrowseForFolder(folder))
        return IDCANCEL;
    lstrcpynA(m_szPath, folder, MAX_PATH);
    // GetFolder passes this offset on together with the path, so both are set here, as the common
    // dialog would do itself.
    m_ofn.nFileOffset = 0xFFFF;
    return IDOK;
}

UINT_PTR CALLBACK SECDirSelectDlg::ClassicHook(HWND hDlg, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG || !lParam)
        return 0;
    auto* self = reinterpret_cast<SECDirSelectDlg*>(reinterpret_cast<OPENFILENAMEA*>(lParam)->lCustData);
    if (!self)
        return 0;
    // The common dialog owns the window; it is lent to this object only while its items are set.
    HWND kept = self->m_hWnd;
    self->m_hWnd = hDlg;
    BOOL focusDefault = self->InitDialogItems();
    self->m_hWnd = kept;
    // The FALSE from InitDialogItems goes back to the dialog, which then keeps the focus set
    // there.
    return focusDefault;
}

BOOL SECDirSelectDlg::OnInitDialog() {
    CFileDialog::OnInitDialog();
    return InitDialogItems();
}

BOOL SECDirSelectDlg::InitDialogItems() {
    static const int hidden[] = {1090, 1152, 1120, 1089, 1136};
    for (int id : hidden)
        if (HWND h = ::GetDlgItem(m_hWnd, id))
            ::ShowWindow(h, SW_HIDE);
    char noclose[64];
    // The name still gets a text when the resources lack the string.
    if (::LoadStringA(AfxGetResourceHandle(), kIdsNoClose, noclose, sizeof noclose) <= 0)
        lstrcpyA(noclose, "noclose");
    ::SetDlgItemTextA(m_hWnd, 1152, noclose);
    if (HWND list = ::GetDlgItem(m_hWnd, 1121))
        ::SetFocus(list);
    // TRUE would let Windows move the focus to the default control, away from the folder list.
    return FALSE;
}

// On FALSE, folder may already hold the start folder, so the result must be checked before folder
// is used.
BOOL SECDirSelectDlg::BrowseForFolder(CString& folder) {
    folder = m_strStartFolder;
    if (folder.IsEmpty()) {
        char cwd[MAX_PATH] = {};
        ::GetCurrentDirectoryA(MAX_PATH, cwd);
        folder = cwd;
    }
    IMalloc* pMalloc = nullptr;
    if (FAILED(::SHGetMalloc(&pMalloc)) || !pMalloc)
        return FALSE;
    IShellFolder* pDesktop = nullptr;
    if (FAILED(::SHGetDesktopFolder(&pDesktop)) || !pDesktop) {
        pMalloc->Release();
        return FALSE;
    }
    WCHAR wide[MAX_PATH] = {};
    ::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, folder, -1, wide, MAX_PATH);
    LPITEMIDLIST startList = nullptr;
    ULONG eaten = 0;
    BOOL ok = FALSE;
    if (SUCCEEDED(pDesktop->ParseDisplayName(nullptr, nullptr, wide, &eaten, &startList, nullptr))) {
        char display[MAX_PATH] = {};
        BROWSEINFOA bi = {};
        bi.hwndOwner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
        bi.pszDisplayName = display;
        bi.lpszTitle = m_strTitle;
        bi.lpfn = BrowseCallback;
        bi.lParam = reinterpret_cast<LPARAM>(startList);
        LPITEMIDLIST chosen = ::SHBrowseForFolderA(&bi);
        char path[MAX_PATH] = {};
        // A shell item that has no file system path fails here and counts as no choice.
        if (chosen && ::SHGetPathFromIDListA(chosen, path)) {
            folder = SECBrowsePath::WithoutTrailingSlash(path);
            ok = TRUE;
        }
        // The shell allocated both item lists, so they go back through its allocator, before that
        // is released.
        if (chosen)
            pMalloc->Free(chosen);
        pMalloc->Free(startList);
    }
    pDesktop->Release();
    pMalloc->Release();
    return ok;
}

void SECDirSelectDlg::GetFolder(CString& folder) const {
    folder = SECBrowsePath::FolderFromBuffer(m_szPath, m_ofn.nFileOffset);
}
