// Attachment part writer: the file named by the part, base64 in lines of 72 characters.
#pragma once

#include "CMIMEContentAgent.h"

#include <functional>
#include <string>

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

    // The part without its encoded lines: checks that the file exists and can be read (raising as
    // AppendPart does) and appends the part's header chunk. A message that streams the file's
    // lines while sending (EncodeFile) renders its attachments this way.
    void AppendPartHeader(LPCTSTR szContent, LPCTSTR szParameters, CStringList& chunks);
    // Opens the attachment for reading; raises the mail exception "... file not found." or the
    // platform's file exception.
    static void OpenAttachment(LPCTSTR szPath, CFile& file);
    // The file's encoded lines from its current position: 54 bytes per line of 72 characters plus
    // CR LF, the last line short (empty when the size is a multiple of 54), then one empty line.
    // Each line is handed over as soon as it is encoded, so only a block of the file is in memory.
    static void EncodeFile(CFile& file, const std::function<void(const std::string&)>& line);

protected:
    virtual void AttachFile(CFile& file, CStringList& chunks);
};
