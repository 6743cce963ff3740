// A dialog with one folder-browse edit for choosing a directory. The caller sets m_directory
// before running it and reads it after OK; nothing is checked here. The Collector shows it with
// its own template to choose where sessions are stored.
#pragma once

#include <afxwin.h>

#include "SECBrowseDirEdit.h"

class CDirectoryDialog : public CDialog {
public:
    explicit CDirectoryDialog(CWnd* pParent = nullptr, UINT nIDTemplate = kTemplate);
    ~CDirectoryDialog() override;

    enum : UINT { kTemplate = 106, kDirectoryEdit = 1009 };

    CString m_directory;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    SECBrowseDirEdit m_browse;
};
