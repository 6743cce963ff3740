/*
 * Wraps the system file, find/replace and print dialogs. Each constructor fills the Windows
 * structure for its dialog with pointers to the object's own buffers or with defaults, a later
 * call hands that structure to the system, and the getters read the results back out of it. The
 * file and print dialogs are modal and return IDOK or IDCANCEL, while find/replace is modeless and
 * deletes itself with its window. The structures point into the objects, so an object must outlive
 * its dialog.
 */
#include <afxdlgs.h>

#include <cstring>

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CFindReplaceDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog)
{
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
    m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLESIZING;
    if (lpszDefExt != nullptr) {
        // The structure keeps only a pointer, so the extension is copied into a member that lives
        // as long as the dialog object.
        m_strDefExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_strDefExt;
    }
    if (lpszFileName != nullptr)
        lstrcpyn(m_szFileName, lpszFileName, sizeof m_szFileName);
    if (lpszFilter != nullptr) {
        // "Text (*.txt)|*.txt|All (*.*)|*.*||" becomes NUL-separated pairs.
        m_strFilter = lpszFilter;
        LPTSTR p = m_strFilter.GetBuffer(0);
        // The NULs written here do not stop the loop, because it tests the next character after
        // advancing.
        for (; *p != '\0'; ++p) {
            if (*p == '|')
                *p = '\0';
        }
        // The length is passed explicitly because measuring up to the first NUL would cut the
        // string. "All|*.*||" must keep its 9 characters, not 3. The final two bars supply the
        // empty string that ends the list.
        m_strFilter.ReleaseBuffer(m_strFilter.GetLength());
        m_ofn.lpstrFilter = m_strFilter;
    }
}

INT_PTR CFileDialog::DoModal()
{
    m_ofn.hwndOwner = PreModal();
    m_ofn.hInstance = AfxGetResourceHandle();
    BOOL bResult = m_bOpenFileDialog ? ::GetOpenFileName(&m_ofn) : ::GetSaveFileName(&m_ofn);
    // A zero result covers both cancelling and a dialog error, and both are reported as IDCANCEL.
    return bResult ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const
{
    // With multiple selection the buffer may start with the bare directory, so the first full path
    // is built by GetNextPathName.
    if (m_ofn.Flags & OFN_ALLOWMULTISELECT) {
        POSITION pos = GetStartPosition();
        return GetNextPathName(pos);
    }
    return m_ofn.lpstrFile;
}

CString CFileDialog::GetFileName() const
{
    CString path = GetPathName();
    int i = path.ReverseFind('\\');
    // "C:\a\b.txt" gives "b.txt"; a path without a backslash is returned whole.
    return i >= 0 ? path.Mid(i + 1) : path;
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    int i = name.ReverseFind('.');
    // Only the last dot counts: "b.tar.gz" gives "gz" here and "b.tar" in GetFileTitle. A name
    // without a dot has an empty extension.
    return i >= 0 ? name.Mid(i + 1) : CString();
}

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    int i = name.ReverseFind('.');
    return i >= 0 ? name.Left(i) : name;
}

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    // The position is a pointer into the lpstrFile buffer. With "C:\d", "a.txt", "b.txt" in the
    // buffer, the first call skips the directory, returns "C:\d\a.txt" and leaves pos at "b.txt";
    // the second returns "C:\d\b.txt" and sets pos to null. Do not call again with a null
    // position.
    LPCTSTR lpsz = (LPCTSTR)pos;
    if (lpsz == m_ofn.lpstrFile) {
        // Several files: the directory, then the names, NUL-separated.
        LPCTSTR lpszFirst = lpsz + lstrlen(lpsz) + 1;
        // A single selection is stored as one complete path with no names after it, so it is
        // returned unchanged.
        if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT) || *lpszFirst == '\0') {
            pos = nullptr;
            return lpsz;
        }
        lpsz = lpszFirst;
    }
    CString dir = m_ofn.lpstrFile;
    LPCTSTR next = lpsz + lstrlen(lpsz) + 1;
    pos = *next != '\0' ? (POSITION)next : nullptr;
    // A root directory such as "C:\" already ends in a backslash and must not get a second one.
    if (dir.GetLength() > 0 && dir[dir.GetLength() - 1] != '\\')
        dir += '\\';
    return dir + lpsz;
}

void CCommonDialog::OnOK()
{
    // The message goes on to the system dialog's own procedure, which validates the input and
    // closes the dialog itself.
    Default();
}

void CCommonDialog::OnCancel()
{
    Default();
}

CFindReplaceDialog::CFindReplaceDialog() : CCommonDialog(nullptr)
{
    m_fr.lStructSize = sizeof(m_fr);
    m_fr.lpstrFindWhat = m_szFindWhat;
    m_fr.wFindWhatLen = sizeof m_szFindWhat;
    m_fr.lpstrReplaceWith = m_szReplaceWith;
    m_fr.wReplaceWithLen = sizeof m_szReplaceWith;
}

BOOL CFindReplaceDialog::Create(BOOL bFindDialogOnly, LPCTSTR lpszFindWhat, LPCTSTR lpszReplaceWith,
                                DWORD dwFlags, CWnd* pParentWnd)
{
    m_fr.Flags = dwFlags;
    if (pParentWnd == nullptr)
        pParentWnd = AfxGetMainWnd();
    m_fr.hwndOwner = pParentWnd->GetSafeHwnd();
    m_fr.hInstance = AfxGetResourceHandle();
    // GetNotifier gets the object back from this field when the owner receives a find/replace
    // message.
    m_fr.lCustData = (LPARAM)this;
    if (lpszFindWhat != nullptr)
        lstrcpyn(m_szFindWhat, lpszFindWhat, sizeof m_szFindWhat);
    if (lpszReplaceWith != nullptr)
        lstrcpyn(m_szReplaceWith, lpszReplaceWith, sizeof m_szReplaceWith);
    // The hook lets this object be attached while the system creates the window. If m_hWnd is
    // still null afterwards, the window is subclassed explicitly.
    AfxHookWindowCreate(this, TRUE);
    HWND hWnd = bFindDialogOnly ? ::FindText(&m_fr) : ::ReplaceText(&m_fr);
    AfxUnhookWindowCreate();
    if (hWnd != nullptr && m_hWnd == nullptr)
        SubclassWindow(hWnd);
    return hWnd != nullptr;
}

CFindReplaceDialog* CFindReplaceDialog::GetNotifier(LPARAM lParam)
{
    return reinterpret_cast<CFindReplaceDialog*>(((LPFINDREPLACE)lParam)->lCustData);
}

// The object must have been allocated with new, and pointers to it are invalid once its window is
// destroyed.
void CFindReplaceDialog::PostNcDestroy()
{
    delete this; // modeless: the object lives as long as its window
}

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_pd(m_pdActual)
{
    m_pd.lStructSize = sizeof(m_pd);
    // PD_RETURNDC makes PrintDlg create a printer DC, which this object then owns and deletes.
    m_pd.Flags = dwFlags | PD_RETURNDC;
    if (bPrintSetupOnly)
        m_pd.Flags |= PD_PRINTSETUP;
    m_pd.nFromPage = m_pd.nToPage = 1;
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nCopies = 1;
}

CPrintDialog::~CPrintDialog()
{
    // The DEVMODE and DEVNAMES blocks are the caller's (usually the application's printer).
    if (m_pd.hDC != nullptr)
        ::DeleteDC(m_pd.hDC);
}

INT_PTR CPrintDialog::DoModal()
{
    m_pd.hwndOwner = PreModal();
    // A DC from an earlier run is released first, since PrintDlg overwrites the field.
    if (m_pd.hDC != nullptr) {
        ::DeleteDC(m_pd.hDC);
        m_pd.hDC = nullptr;
    }
    return ::PrintDlg(&m_pd) ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::GetDefaults()
{
    DWORD dwFlags = m_pd.Flags;
    // PD_RETURNDEFAULT fills in the default printer without showing a dialog. PrintDlg requires
    // hDevMode and hDevNames to be null for this.
    m_pd.Flags |= PD_RETURNDEFAULT;
    m_pd.hwndOwner = nullptr;
    BOOL bResult = ::PrintDlg(&m_pd);
    // Restoring the flags lets a later DoModal show the dialog again.
    m_pd.Flags = dwFlags;
    return bResult;
}

HDC CPrintDialog::CreatePrinterDC()
{
    // The device names are required, but a missing DEVMODE is passed to CreateDC as null, which
    // selects the driver's default settings.
    if (m_pd.hDevNames == nullptr)
        return nullptr;
    LPDEVNAMES lpDevNames = (LPDEVNAMES)::GlobalLock(m_pd.hDevNames);
    LPDEVMODE lpDevMode = m_pd.hDevMode != nullptr ? (LPDEVMODE)::GlobalLock(m_pd.hDevMode) : nullptr;
    if (m_pd.hDC != nullptr)
        ::DeleteDC(m_pd.hDC);
    // The DEVNAMES offsets count characters from the start of the structure, hence the cast before
    // adding. The new DC replaces the old one in m_pd and stays owned by this object.
    m_pd.hDC = ::CreateDC((LPCTSTR)lpDevNames + lpDevNames->wDriverOffset,
                          (LPCTSTR)lpDevNames + lpDevNames->wDeviceOffset,
                          (LPCTSTR)lpDevNames + lpDevNames->wOutputOffset, lpDevMode);
    ::GlobalUnlock(m_pd.hDevNames);
    if (m_pd.hDevMode != nullptr)
        ::GlobalUnlock(m_pd.hDevMode);
    return m_pd.hDC;
}

int CPrintDialog::GetCopies() const
{
    // With this flag the copy count is read from the DEVMODE, falling back to 1 when there is
    // none; otherwise nCopies holds it.
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        LPDEVMODE p = GetDevMode();
        return p != nullptr ? p->dmCopies : 1;
    }
    return m_pd.nCopies;
}

LPDEVMODE CPrintDialog::GetDevMode() const
{
    return m_pd.hDevMode != nullptr ? (LPDEVMODE)::GlobalLock(m_pd.hDevMode) : nullptr;
}

// The member pointer selects which DEVNAMES offset to follow, so the three name getters share the
// locking and the null check.
static CString DevName(HGLOBAL hDevNames, WORD DEVNAMES::*offset)
{
    if (hDevNames == nullptr)
        return CString();
    LPDEVNAMES p = (LPDEVNAMES)::GlobalLock(hDevNames);
    // The text is copied before the unlock, after which the pointer may no longer be valid.
    CString s = (LPCTSTR)p + (p->*offset);
    ::GlobalUnlock(hDevNames);
    return s;
}

CString CPrintDialog::GetDriverName() const
{
    return DevName(m_pd.hDevNames, &DEVNAMES::wDriverOffset);
}

CString CPrintDialog::GetDeviceName() const
{
    return DevName(m_pd.hDevNames, &DEVNAMES::wDeviceOffset);
}

CString CPrintDialog::GetPortName() const
{
    return DevName(m_pd.hDevNames, &DEVNAMES::wOutputOffset);
}
