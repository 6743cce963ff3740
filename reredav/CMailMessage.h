// A mail message: sender, recipients To/Cc/Bcc, subject, body text and MIME parts. Renders its
// header into one text and its body into chunks that the SMTP client sends in order; an
// attachment's encoded lines are not held as chunks but produced from the file while the body is
// written (WriteBody), so a message of any size costs a few blocks of memory.
#pragma once

#include <afx.h>
#include <afxcoll.h>
#include <afxtempl.h>

#include <cstddef>
#include <functional>
#include <vector>

class CTextPlain;
class CAppOctetStream;

class CMailMessage : public CObject {
    DECLARE_DYNAMIC(CMailMessage)
public:
    enum RECIPIENTS_TYPE { TO = 0, CC = 1, BCC = 2 };
    enum CONTENT_TYPE { TEXT_PLAIN = 0, APPLICATION_OCTETSTREAM = 1 };

    CMailMessage();
    ~CMailMessage() override;

    void FormatMessage();
    // The rendered body in sending order: each text chunk, and in place of each attachment the
    // file's base64 lines, read and encoded as they are handed over. Raises the mail exception
    // when an attachment can no longer be read.
    void WriteBody(const std::function<void(const char* data, size_t size)>& sink) const;

    int GetNumRecipients(int nType = TO);
    BOOL GetRecipient(int nIndex, CString& sEmailAddress, CString& sFriendlyName, int nType = TO);
    // Address and name must not hold CR or LF.
    BOOL AddRecipient(LPCTSTR szEmailAddress, LPCTSTR szFriendlyName = "", int nType = TO);
    // "addr; name <addr>; ..."
    BOOL AddMultipleRecipients(LPCTSTR szRecipients, int nType = TO);
    // For a text part the content is the text, for an attachment the file's path.
    BOOL AddMIMEPart(LPCTSTR szContent, int nContentType = APPLICATION_OCTETSTREAM, LPCTSTR szParameters = "",
                     int nEncoding = 0, BOOL bPath = TRUE);

    // A header field value as sent: 8-bit text as encoded words of the ANSI character set.
    static CString EncodeHeaderText(LPCTSTR lpszText);
    static CString EncodeHeaderText(LPCTSTR lpszText, UINT nCodePage);
    // A friendly name as sent: quoted when it holds address punctuation, encoded when 8-bit.
    static CString EncodeFriendlyName(LPCTSTR lpszName);

    CString m_sFrom;
    CString m_sSubject;
    CString m_sMailerName;
    CString m_sHeader;
    CString m_sBody;
    CTime m_tDateTime; // set when the header is rendered
    CStringList m_lstBodyChunks; // the rendered body, chunk by chunk, in sending order
    // The attachments whose lines WriteBody streams: the file, and the index of the empty chunk
    // that stands in for its lines.
    struct CStreamedFile {
        size_t m_nChunk;
        CString m_sPath;
    };
    std::vector<CStreamedFile> m_aStreamedFiles;

    struct CRecipient {
        CString m_sEmailAddress;
        CString m_sFriendlyName;
    };

    struct CMIMEPart {
        int m_nContentType;
        CString m_sParameters;
        int m_nEncoding;
        CString m_sContent;
        BOOL m_bPath;
    };

protected:
    virtual void ClearHeader();
    virtual void PrepareHeader();
    virtual void AddHeaderLine(LPCTSTR szHeaderLine);
    virtual void EndHeader();
    virtual void PrepareBody();
    virtual void AppendParts();

    CArray<CRecipient, CRecipient&>* RecipientsOf(int nType);
    CString RecipientList(int nType);
    void InsertBoundary();
    void InsertClosingBoundary();

    CString m_sMIMEContentType;
    CString m_sPartBoundary;
    UINT m_nWrapPos;
    CArray<CRecipient, CRecipient&> m_aRecipients[3];
    CList<CMIMEPart, CMIMEPart&> m_MIMEPartList;
    int m_nMIMEPartCount;
    BOOL m_bBodyPartAdded; // the body text is the first part since the last PrepareBody
    CTextPlain* m_pMIMETextPlain;
    CAppOctetStream* m_pMIMEAppOctet;
};

// A message is never archived: its recipient and part lists need no element archiving. Both
// count types, so that these win over the containers' byte-wise template whichever it takes.
inline void AFXAPI SerializeElements(CArchive&, CMailMessage::CRecipient*, int) {}
inline void AFXAPI SerializeElements(CArchive&, CMailMessage::CRecipient*, INT_PTR) {}
inline void AFXAPI SerializeElements(CArchive&, CMailMessage::CMIMEPart*, int) {}
inline void AFXAPI SerializeElements(CArchive&, CMailMessage::CMIMEPart*, INT_PTR) {}
