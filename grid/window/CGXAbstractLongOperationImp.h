// The long-operation feature behind CGXLongOperation: wait cursor, status text with progress and
// the cancel key. Every operation receives the bracket it serves. The process has at most one;
// while none is installed the brackets only count their nesting.
#pragma once

#include <afx.h>

class CGXLongOperation;

class CGXAbstractLongOperationImp {
public:
    virtual ~CGXAbstractLongOperationImp() {}
    virtual void Start(CGXLongOperation* pTheOp) = 0;
    virtual void Stop(CGXLongOperation* pTheOp) = 0;
    virtual void FreeStatusText(CGXLongOperation* pTheOp) = 0;
    virtual void SetStatusText(CGXLongOperation* pTheOp, LPCTSTR pszText, BOOL bCopyBuffer) = 0;
    virtual BOOL DoMessages(CGXLongOperation* pTheOp, BOOL& bCanceled) = 0;
    virtual BOOL UpdateStatus(CGXLongOperation* pTheOp) = 0;
    virtual void ProcessMessages(CGXLongOperation* pTheOp) = 0;
};

// The installed feature, or NULL. The installer keeps ownership.
CGXAbstractLongOperationImp* AFXAPI GXGetLongOperationImp();
void AFXAPI GXSetLongOperationImp(CGXAbstractLongOperationImp* pImp);
