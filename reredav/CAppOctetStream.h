// Attachment part writer: the file named by the part, base64 in lines of 72 characters.
#pragma once

#include "CMIMEContentAgent.h"

class CAppOctetStream : public CMIMEContentAgent {
public:
    explicit CAppOctetStream(int nContentType);

    // szContent is the file's path.
    BOOL AppendPart(LPCTSTR szContent, LPCTSTR szParameters, int nEncoding, BOOL bPath,
                    CStringList& chunks) override;
    CString GetContentTypeString() override;
    CString BuildSubHeader(LPCTSTR szContent, LPCTSTR szParameters) override;

    // File name and extension of a path, as a parameter value (quoted when it is not a token).
    static CString FileNameParameter(LPCTSTR lpszPath);

protected:
    virtual void AttachFile(CFile& file, CStringList& chunks);
};
