// The two captions the run changes for the main dialog ("Directory: %s" once a run, "File Name: %s"
// once an instance), under one lock: the run's thread writes them while the window reads them.
#pragma once

#include <afx.h>
#include <afxmt.h>

class CRunCaptions {
public:
    void SetDirectoryCaption(const CString& text);
    void SetFileCaption(const CString& text);
    CString DirectoryCaption() const;
    CString FileCaption() const;

private:
    mutable CCriticalSection m_lock;
    CString m_directoryCaption = "Directory:";
    CString m_fileCaption = "File Name:";
};

extern CRunCaptions g_runCaptions;
