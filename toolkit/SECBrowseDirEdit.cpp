/*
 * Runs the folder picker for the edit, and replaces the edit's text only when the picker is closed
 * with OK.
 */
#include "SECBrowseDirEdit.h"

#include "SECBrowsePath.h"
#include "SECDirSelectDlg.h"

namespace {
const CString& SharedTitle() {
    // Loaded once, when the first edit is constructed, so the resource handle must be set by then.
    // A missing string gives the English title.
    static const CString title = [] {
        char buf[128];
        int n = ::LoadStringA(AfxGetResourceHandle(), SECBrowseDirEdit::kIdsTitle, buf, sizeof buf);
        return n > 0 ? CString(buf) : CString("Select Directory");
    }();
    return title;
}
} // namespace

SECBrowseDirEdit::SECBrowseDirEdit() { m_strTitle = SharedTitle(); }

void SECBrowseDirEdit::OnBrowse() {
    CString text;
    GetWindowText(text);
    CString start;
    CFileStatus status;
    // The probe is only for the test; the picker gets the text as typed. Text that names no
    // existing folder leaves start empty.
    CString probe = SECBrowsePath::FolderProbe(text);
    if (!probe.IsEmpty() && CFile::GetStatus(probe, status) && (status.m_attribute & CFile::directory))
        start = text;
    SECDirSelectDlg dlg(m_nMode, m_strTitle, start, GetParent());
    if (dlg.RunModal() == IDOK) {
        CString folder;
        dlg.GetFolder(folder);
        SetWindowText(folder);
    }
}
