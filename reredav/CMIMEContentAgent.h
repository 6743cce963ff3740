// Writer of one MIME part kind: renders a part into chunks of the message body.
#pragma once

#include <afx.h>
#include <afxcoll.h>

class CMIMEContentAgent : public CObject {
public:
    explicit CMIMEContentAgent(int nMIMEType) : m_nMIMETypeIHandle(nMIMEType) {}
    ~CMIMEContentAgent() override {}

    virtual BOOL QueryType(int nContentType) { return nContentType == m_nMIMETypeIHandle; }
    // Appends the part's chunks to the message body; FALSE when this writer cannot render it.
    virtual BOOL AppendPart(LPCTSTR szContent, LPCTSTR szParameters, int nEncoding, BOOL bPath,
                            CStringList& chunks) {
        return FALSE;
    }
    virtual CString GetContentTypeString() { return CString(); }
    virtual CString BuildSubHeader(LPCTSTR szContent, LPCTSTR szParameters) { return CString(); }

protected:
    int m_nMIMETypeIHandle;
};
