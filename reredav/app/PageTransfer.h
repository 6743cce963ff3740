// Leaving a wizard page forward first moves its controls into its members. A transfer the
// controls refuse (the class layer has already said why) is raised as our exception, as every
// failure of the wizard is, and reported on the spot: the page stays and nothing is stored.
#pragma once

#include <afxwin.h>

#include "CReredavException.h"

inline bool TransferPageOrReport(CWnd& page)
{
    try {
        if (!page.UpdateData(TRUE)) ThrowReredavException("UpdateData failed during dialog termination.");
        return true;
    } catch (CReredavException* e) {
        const CString text = e->m_strMessage;
        e->Delete();
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
}
