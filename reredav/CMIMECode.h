// A content transfer encoding.
#pragma once

#include <afx.h>

class CMIMECode : public CObject {
public:
    CMIMECode() {}
    ~CMIMECode() override {}

    // Decodes the text into szOutput; returns the byte count, 0 on failure.
    virtual int Decode(LPCTSTR szDecoding, LPTSTR szOutput) { return 0; }
    virtual CString Encode(LPCTSTR szEncoding, int nSize) { return CString(); }
};
