// The Collector's application object: start-up checks, splash, locale and profile, then the main
// dialog runs modally and the program ends with it.
#pragma once

#include <afxwin.h>

class CCollectorApp : public CWinApp {
public:
    CCollectorApp();

    BOOL InitInstance() override;

    // The C runtime's locale name after setting the user default.
    const CString& LocaleName() const { return m_strLocale; }

    DECLARE_MESSAGE_MAP()

private:
    CString m_strLocale;
};
