/*
 * Collects the recipients and parts of a mail and renders them for the SMTP client. FormatMessage
 * builds the header text and then the list of body chunks; WriteBody afterwards hands those chunks
 * to a sink in order. PrepareBody puts the body text into the part list when there are other
 * parts. An attachment given by path leaves an empty placeholder chunk, and its index in
 * m_aStreamedFiles tells WriteBody where to read the file. WriteBody works on the rendered chunks,
 * so FormatMessage must run again after a change to the message.
 */
#include "CMailMessage.h"

#include "CAppOctetStream.h"
#include "CMIMEContentAgent.h"
#include "CBase64.h"
#include "CMailDate.h"
#include "CMailException.h"
#include "CTextPlain.h"

#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CMailMessage, CObject)

namespace {

bool HasLineBreak(LPCTSTR text) { return text != NULL && std::strpbrk(text, "\r\n") != NULL; }

// Header values and addresses go into header lines and SMTP commands as they are: a line break
// in them would start a header or command of the sender's choosing.
void RefuseLineBreak(LPCTSTR text, LPCTSTR what) {
    if (HasLineBreak(text)) {
        CString message;
        message.Format("line break in %s.", what);
        ThrowMailException(message);
    }
}

// Bytes are compared as unsigned: where char is signed, 0xE9 would read as -23 and never reach
// 0x80. A null text counts as 7-bit.
bool Is8Bit(LPCTSTR text) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); p && *p; ++p)
        if (*p >= 0x80)
            return true;
    return false;
}

bool EndsWithCRLF(const CString& s) {
    int n = s.GetLength();
    return n >= 2 && s[n - 2] == '\r' && s[n - 1] == '\n';
}

} // namespace

// The message owns both agents until its destructor deletes them; AppendParts asks them in turn
// which part types they render.
CMailMessage::CMailMessage()
    : m_sMailerName("Lorvane Mail"), m_sMIMEContentType("multipart/mixed"),
      m_sPartBoundary("LORVANE_MIME_part_boundary_08112000"), m_nWrapPos(76), m_nMIMEPartCount(0), m_bBodyPartAdded(FALSE),
      m_pMIMETextPlain(new CTextPlain(TEXT_PLAIN, 76)), m_pMIMEAppOctet(new CAppOctetStream(APPLICATION_OCTETSTREAM)) {}

CMailMessage::~CMailMessage() {
    delete m_pMIMETextPlain;
    delete m_pMIMEAppOctet;
}

// The type is the index into m_aRecipients, so 0 to 2 pass and other values raise before the array
// is touched. The pointer refers to a member list; callers must not delete it.
CArray<CMailMessage::CRecipient, CMailMessage::CRecipient&>* CMailMessage::RecipientsOf(int nType) {
    if (nType < TO || nType > BCC)
        ThrowMailException("invalid recipient type");
    return &m_aRecipients[nType];
}

// Line breaks are looked for before the address is trimmed, so an address with a trailing CR LF is
// refused, not repaired. Null texts are stored as empty ones.
BOOL CMailMessage::AddRecipient(LPCTSTR szEmailAddress, LPCTSTR szFriendlyName, int nType) {
    CArray<CRecipient, CRecipient&>* list = RecipientsOf(nType);
    RefuseLineBreak(szEmailAddress, "recipient address");
    RefuseLineBreak(szFriendlyName, "recipient name");
    CRecipient r;
    r.m_sEmailAddress = szEmailAddress ? szEmailAddress : "";
    r.m_sEmailAddress.Trim(); // "a@x; b@y" has a blank before the second address
    r.m_sFriendlyName = szFriendlyName ? szFriendlyName : "";
    list->Add(r);
    return TRUE;
}

// Splits at each ';'. "a@x; Bob <b@y>" gives the piece "a@x" (0 to 3), then from position 4 " Bob
// <b@y>", where the text before '<' is the name and "b@y" the address. Blank pieces, such as the
// one after a closing ';', are skipped.
BOOL CMailMessage::AddMultipleRecipients(LPCTSTR szRecipients, int nType) {
    CString all(szRecipients ? szRecipients : "");
    int start = 0;
    while (start <= all.GetLength()) {
        int end = all.Find(';', start);
        if (end < 0)
            end = all.GetLength();
        CString piece = all.Mid(start, end - start);
        int open = piece.Find('<');
        int close = piece.Find('>');
        // A '>' without '<', or ahead of it, stops the parsing; recipients from earlier pieces
        // stay in the list.
        if (close >= 0 && (open < 0 || close < open))
            return FALSE;
        if (open >= 0) {
            CString name = piece.Left(open);
            // Without a ">" the piece's end closes the address.
            CString address = close >= 0 ? piece.Mid(open + 1, close - open - 1) : piece.Mid(open + 1);
            AddRecipient(address, name, nType);
        } else {
            piece.Trim();
            if (!piece.IsEmpty())
                AddRecipient(piece, "", nType);
        }
        if (end == all.GetLength())
            break;
        start = end + 1;
    }
    return TRUE;
}

int CMailMessage::GetNumRecipients(int nType) { return RecipientsOf(nType)->GetSize(); }

BOOL CMailMessage::GetRecipient(int nIndex, CString& sEmailAddress, CString& sFriendlyName, int nType) {
    CArray<CRecipient, CRecipient&>* list = RecipientsOf(nType);
    if (nIndex < 0 || nIndex >= list->GetSize())
        ThrowMailException("index out of bounds");
    sEmailAddress = list->GetAt(nIndex).m_sEmailAddress;
    sFriendlyName = list->GetAt(nIndex).m_sFriendlyName;
    return TRUE;
}

// Text parts go to the head and others to the tail, so text precedes attachments, and a later text
// part lands ahead of an earlier one. The count must move with the list, because PrepareBody
// decides by it whether the message has parts.
BOOL CMailMessage::AddMIMEPart(LPCTSTR szContent, int nContentType, LPCTSTR szParameters, int nEncoding,
                               BOOL bPath) {
    RefuseLineBreak(szParameters, "part parameters");
    CMIMEPart part;
    part.m_sContent = szContent ? szContent : "";
    part.m_sContent.Trim();
    part.m_nContentType = nContentType;
    part.m_sParameters = szParameters ? szParameters : "";
    part.m_nEncoding = nEncoding;
    part.m_bPath = bPath;
    if (nContentType == TEXT_PLAIN)
        m_MIMEPartList.AddHead(part);
    else
        m_MIMEPartList.AddTail(part);
    ++m_nMIMEPartCount;
    return TRUE;
}

// Clearing first lets a message be formatted again without doubling its header. When PrepareHeader
// raises, the header is left unfinished and the body chunks stay as they were.
void CMailMessage::FormatMessage() {
    ClearHeader();
    PrepareHeader();
    EndHeader();
    PrepareBody();
}

void CMailMessage::ClearHeader() { m_sHeader.Empty(); }

void CMailMessage::AddHeaderLine(LPCTSTR szHeaderLine) {
    m_sHeader += szHeaderLine;
    m_sHeader += "\r\n";
}

void CMailMessage::EndHeader() { m_sHeader += "\r\n"; }

CString CMailMessage::EncodeHeaderText(LPCTSTR lpszText) {
    return EncodeHeaderText(lpszText, CTextPlain::AnsiCodePage());
}

CString CMailMessage::EncodeHeaderText(LPCTSTR lpszText, UINT nCodePage) {
    if (!Is8Bit(lpszText))
        return CString(lpszText ? lpszText : "");
    // Encoded words of at most 75 characters, folded onto continuation lines; a word holds whole
    // characters only.
    const size_t piece = 39;
    // 39 bytes become 52 base64 characters. The marks "=?", "?B?" and "?=" take 7 more, which
    // leaves 16 of the 75 for the charset name.
    CString charset = CTextPlain::CharsetOf(nCodePage);
    std::string text(lpszText);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    CString out;
    // A piece takes characters while it stays within 39 bytes: of two-byte characters 19 fit (38
    // bytes), as the 20th would make 40. The first character is taken whatever its length;
    // CharLength must return at least 1 for the loop to move on.
    for (size_t i = 0; i < text.size();) {
        size_t n = 0;
        while (i + n < text.size()) {
            size_t c = CTextPlain::CharLength(nCodePage, bytes + i + n, text.size() - i - n);
            if (n > 0 && n + c > piece)
                break;
            n += c;
        }
        std::string b64;
        CBase64::EncodeBytes(text.data() + i, n, b64);
        // The blank after CR LF marks a continuation line. Mail readers drop white space between
        // adjacent encoded words, so the text joins up without a gap.
        if (i > 0)
            out += "\r\n ";
        out += "=?" + charset + "?B?" + CString(b64.c_str()) + "?=";
        i += n;
    }
    return out;
}

// RecipientList puts '<' straight after the result, hence the blank that sets off encoded words. A
// plain name comes back unchanged, with whatever trailing blank it has.
CString CMailMessage::EncodeFriendlyName(LPCTSTR lpszName) {
    if (lpszName == NULL || *lpszName == '\0')
        return CString();
    if (Is8Bit(lpszName))
        return EncodeHeaderText(lpszName) + " ";
    if (std::strpbrk(lpszName, "()<>[]:;@\\,.\"") == NULL)
        return CString(lpszName);
    // Quote the name, keeping a trailing blank outside the quotes as the separator.
    CString name(lpszName);
    CString tail;
    while (!name.IsEmpty() && name[name.GetLength() - 1] == ' ') {
        name = name.Left(name.GetLength() - 1);
        tail += ' ';
    }
    CString quoted("\"");
    for (int i = 0; i < name.GetLength(); ++i) {
        // Unescaped, a quote would end the quoted text early and a backslash would swallow the
        // character after it.
        if (name[i] == '"' || name[i] == '\\')
            quoted += '\\';
        quoted += name[i];
    }
    return quoted + "\"" + tail;
}

// Raises on a line break in any entry of the list. PrepareHeader calls it for Bcc just for that
// check and drops the text.
CString CMailMessage::RecipientList(int nType) {
    CString list;
    const CArray<CRecipient, CRecipient&>& recipients = *RecipientsOf(nType);
    for (int i = 0; i < recipients.GetSize(); ++i) {
        RefuseLineBreak(recipients[i].m_sEmailAddress, "recipient address");
        RefuseLineBreak(recipients[i].m_sFriendlyName, "recipient name");
        if (i > 0)
            list += ",";
        list += EncodeFriendlyName(recipients[i].m_sFriendlyName) + "<" + recipients[i].m_sEmailAddress + ">";
    }
    return list;
}

void CMailMessage::PrepareHeader() {
    // These members are public and assigned directly, so their values are checked here, before
    // they enter header lines.
    RefuseLineBreak(m_sFrom, "sender");
    RefuseLineBreak(m_sSubject, "subject");
    RefuseLineBreak(m_sMailerName, "mailer name");
    AddHeaderLine("From: " + m_sFrom);
    if (m_aRecipients[TO].GetSize() == 0)
        ThrowMailException("no recipient specified");
    AddHeaderLine("To: " + RecipientList(TO));
    if (m_aRecipients[CC].GetSize() != 0)
        AddHeaderLine("Cc: " + RecipientList(CC));
    // Bcc recipients get the message through the envelope only: a Bcc line would show them to all.
    RecipientList(BCC);
    m_tDateTime = CTime::GetCurrentTime();
    AddHeaderLine("Date: " + CMailDate::Format(m_tDateTime));
    AddHeaderLine("Subject: " + EncodeHeaderText(m_sSubject));
    AddHeaderLine("X-Mailer: " + m_sMailerName);
    // PrepareBody adds the body to this list only beside other parts, so an empty list means a
    // plain message, also when it is formatted again.
    if (!m_MIMEPartList.IsEmpty()) {
        AddHeaderLine("MIME-Version: 1.0");
        CString line;
        line.Format("Content-Type: %s; boundary=%s", (LPCTSTR)m_sMIMEContentType, (LPCTSTR)m_sPartBoundary);
        AddHeaderLine(line);
    }
}

void CMailMessage::PrepareBody() {
    // Both are emptied together, since the entries of m_aStreamedFiles are indexes into the chunk
    // list.
    m_lstBodyChunks.RemoveAll();
    m_aStreamedFiles.clear();
    if (m_bBodyPartAdded) {
        // Formatted before: the body goes in once, as it is now.
        m_MIMEPartList.RemoveHead();
        --m_nMIMEPartCount;
        m_bBodyPartAdded = FALSE;
    }
    if (m_nMIMEPartCount > 0) {
        AddMIMEPart(m_sBody, TEXT_PLAIN, "", 0, FALSE);
        m_bBodyPartAdded = TRUE;
        AppendParts();
        InsertClosingBoundary();
    } else {
        std::string body = CTextPlain::NormalizeLineEnds(std::string(m_sBody));
        m_lstBodyChunks.AddTail(CString(body.c_str()));
    }
    // Both branches add at least one chunk, which GetTail needs.
    if (!EndsWithCRLF(m_lstBodyChunks.GetTail()))
        m_lstBodyChunks.GetTail() += "\r\n";
}

// A boundary must start a line, so an unfinished last chunk gets its CR LF first. For a
// placeholder chunk that CR LF is never sent, because WriteBody puts the file's lines in its
// place; those lines must therefore end with CR LF themselves.
void CMailMessage::InsertBoundary() {
    if (!m_lstBodyChunks.IsEmpty() && !EndsWithCRLF(m_lstBodyChunks.GetTail()))
        m_lstBodyChunks.GetTail() += "\r\n";
    CString line;
    line.Format("--%s\r\n", (LPCTSTR)m_sPartBoundary);
    m_lstBodyChunks.AddTail(line);
}

void CMailMessage::InsertClosingBoundary() {
    if (!m_lstBodyChunks.IsEmpty() && !EndsWithCRLF(m_lstBodyChunks.GetTail()))
        m_lstBodyChunks.GetTail() += "\r\n";
    CString line;
    line.Format("--%s--\r\n", (LPCTSTR)m_sPartBoundary);
    m_lstBodyChunks.AddTail(line);
}

void CMailMessage::AppendParts() {
    POSITION pos = m_MIMEPartList.GetHeadPosition();
    while (pos != NULL) {
        const CMIMEPart& part = m_MIMEPartList.GetNext(pos);
        CMIMEContentAgent* agent = NULL;
        if (m_pMIMETextPlain && m_pMIMETextPlain->QueryType(part.m_nContentType))
            agent = m_pMIMETextPlain;
        else if (m_pMIMEAppOctet && m_pMIMEAppOctet->QueryType(part.m_nContentType))
            agent = m_pMIMEAppOctet;
        // A part whose type neither agent claims is left out without an error.
        if (agent == NULL)
            continue;
        InsertBoundary();
        if (agent == m_pMIMEAppOctet && part.m_bPath) {
            // The file is checked now and encoded while the body is written.
            m_pMIMEAppOctet->AppendPartHeader(part.m_sContent, part.m_sParameters, m_lstBodyChunks);
            // The count is taken after the part header and before the placeholder is added, so it
            // equals the placeholder's index: with 3 chunks present, the placeholder becomes chunk
            // 3.
            m_aStreamedFiles.push_back({static_cast<size_t>(m_lstBodyChunks.GetCount()), part.m_sContent});
            m_lstBodyChunks.AddTail(CString());
            continue;
        }
        agent->AppendPart(part.m_sContent, part.m_sParameters, part.m_nEncoding, part.m_bPath, m_lstBodyChunks);
    }
}

// One pass over the chunks with one iterator over the files is enough, because AppendParts records
// the files in rising chunk order. Each file is opened when its turn comes, so it must still exist
// after formatting.
void CMailMessage::WriteBody(const std::function<void(const char* data, size_t size)>& sink) const {
    size_t index = 0;
    auto streamed = m_aStreamedFiles.begin();
    POSITION pos = m_lstBodyChunks.GetHeadPosition();
    while (pos != NULL) {
        const CString& chunk = m_lstBodyChunks.GetNext(pos);
        if (streamed != m_aStreamedFiles.end() && streamed->m_nChunk == index) {
            CFile file;
            CAppOctetStream::OpenAttachment(streamed->m_sPath, file);
            CAppOctetStream::EncodeFile(file, [&](const std::string& line) { sink(line.data(), line.size()); });
            file.Close();
            ++streamed;
        } else {
            sink(chunk, static_cast<size_t>(chunk.GetLength()));
        }
        ++index;
    }
}
