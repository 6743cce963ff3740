// The long-operation feature behind CGXLongOperation: after a first wait it shows the operation's
// text with a percentage or a spinner in the main frame's status line, keeps the wait cursor up,
// pumps paint and timer messages while dropping user input, and turns Esc or Ctrl+Break into a
// cancel request, confirmed by a question when the record asks for one. Its state is the
// process-wide record (CGXLongOperation.h); nesting deeper than the record's 64 levels counts on
// but keeps the text of the last level that has a slot.
#pragma once

#include <afx.h>

#include "CGXAbstractLongOperationImp.h"

// The application's wait cursor: 1 shows it, -1 takes it back, 0 shows it again after something
// else set another (the application object's DoWaitCursor; the plain wait cursor without one).
// Nothing without a window system.
void AFXAPI GXWaitCursor(int nCode);

class CGXLongOperationImp : public CGXAbstractLongOperationImp {
public:
    ~CGXLongOperationImp() override;
    void Start(CGXLongOperation* pTheOp) override;
    void Stop(CGXLongOperation* pTheOp) override;
    void FreeStatusText(CGXLongOperation* pTheOp) override;
    void SetStatusText(CGXLongOperation* pTheOp, LPCTSTR pszText, BOOL bCopyBuffer) override;
    BOOL DoMessages(CGXLongOperation* pTheOp, BOOL& bCanceled) override;
    BOOL UpdateStatus(CGXLongOperation* pTheOp) override;
    void ProcessMessages(CGXLongOperation* pTheOp) override;

protected:
    // The abort question with the given buttons (MB_ABORTRETRYIGNORE or MB_YESNO); the button
    // pressed. Without a window system nobody answers: Ignore (No).
    virtual int AskAbort(LPCTSTR pszQuestion, UINT nType);
    // Sends a line to the frame's status bar.
    virtual void ShowStatusLine(HWND hFrame, LPCTSTR pszLine);

private:
    BOOL IsDue(const CGXLongOperation* pTheOp, DWORD dwNow) const;
    BOOL MayShowStatus() const;
    void ShowStatus(CGXLongOperation* pTheOp, BOOL bWithHint);
};

// Installs the feature once per process (the engine start calls it).
void AFXAPI GXInstallLongOperation();

// The status line of a long operation, at most nSize - 1 characters: the text, then " %3d%%. "
// with the percent when it is not -1, then three blanks and the hint when one is given, then
// the spinner when one is given. The text is cut so that what follows it always fits.
void AFXAPI GXFormatLongOperationStatus(char* pszLine, size_t nSize, LPCTSTR pszText, int nPercent,
                                        LPCTSTR pszHint, LPCTSTR pszSpinner);
