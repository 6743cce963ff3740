/*
 * Renders a file attachment as a MIME part: a header chunk, then base64 lines, each added to the
 * caller's chunk list. AppendPart opens the file, adds the header and lets AttachFile pull the
 * lines through EncodeFile, which hands them one by one to a callback. AppendPartHeader stops
 * after the header, for callers that run EncodeFile themselves. Failures leave as exceptions, not
 * as a FALSE result.
 */
#include "CAppOctetStream.h"

#include "CBase64.h"
#include "CMailException.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Bytes per base64 line: 54 bytes give 72 characters.
const size_t kLineBytes = 54;

} // namespace

CAppOctetStream::CAppOctetStream(int nContentType) : CMIMEContentAgent(nContentType) {}

CString CAppOctetStream::GetContentTypeString() { return CString("application/octet-stream"); }

// The result goes straight into header lines, so a name holding CR or LF is refused with a mail
// exception. An empty name is not a token and comes out as a pair of quotes.
CString CAppOctetStream::FileNameParameter(LPCTSTR lpszPath) {
    const char* path = lpszPath ? lpszPath : "";
    const char* name = path;
    // Each separator moves the start past itself, so the last one wins: "C:\docs\a b.txt" yields
    // "a b.txt", which is then quoted because of the space.
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':')
            name = p + 1;
    for (const char* p = name; *p; ++p)
        if (*p == '\r' || *p == '\n')
            ThrowMailException("invalid character in file name.");
    bool token = *name != '\0';
    for (const char* p = name; *p && token; ++p) {
        // The cast keeps bytes above 127 from turning negative. They fail the range test and force
        // quoting.
        unsigned char c = static_cast<unsigned char>(*p);
        token = c > 32 && c < 127 && std::strchr("()<>@,;:\\\"/[]?=", c) == NULL;
    }
    if (token)
        return CString(name);
    CString quoted("\"");
    for (const char* p = name; *p; ++p) {
        if (*p == '"' || *p == '\\')
            quoted += '\\';
        quoted += *p;
    }
    quoted += '"';
    return quoted;
}

CString CAppOctetStream::BuildSubHeader(LPCTSTR szContent, LPCTSTR szParameters) {
    CString name = FileNameParameter(szContent);
    CString header;
    header.Format("Content-Type: %s; file=%s\r\nContent-Transfer-Encoding: base64\r\n"
                  "Content-Disposition: attachment; filename=%s\r\n\r\n",
                  (LPCTSTR)GetContentTypeString(), (LPCTSTR)name, (LPCTSTR)name);
    return header;
}

void CAppOctetStream::OpenAttachment(LPCTSTR szPath, CFile& file) {
    CFileStatus status;
    if (!CFile::GetStatus(szPath, status)) {
        CString text;
        text.Format("%s file not found.", szPath);
        ThrowMailException(text);
    }
    // Raises the platform's file exception when the file cannot be opened.
    CFileException e;
    if (!file.Open(szPath, CFile::modeRead | CFile::typeBinary | CFile::shareDenyWrite, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

void CAppOctetStream::AppendPartHeader(LPCTSTR szContent, LPCTSTR szParameters, CStringList& chunks) {
    CFile file;
    // Opened only to raise the same errors as AppendPart before any chunk is added; no content is
    // read here.
    OpenAttachment(szContent, file);
    file.Close();
    chunks.AddTail(BuildSubHeader(szContent, szParameters));
}

BOOL CAppOctetStream::AppendPart(LPCTSTR szContent, LPCTSTR szParameters, int nEncoding, BOOL bPath,
                                 CStringList& chunks) {
    CFile file;
    // Opening comes first, so a missing or locked file raises before the list has received a
    // header without a body.
    OpenAttachment(szContent, file);
    chunks.AddTail(BuildSubHeader(szContent, szParameters));
    AttachFile(file, chunks);
    file.Close();
    return TRUE;
}

void CAppOctetStream::AttachFile(CFile& file, CStringList& chunks) {
    EncodeFile(file, [&](const std::string& line) { chunks.AddTail(CString(line.c_str())); });
}

void CAppOctetStream::EncodeFile(CFile& file, const std::function<void(const std::string&)>& emit) {
    // Read in large blocks, cut into 54-byte lines: the same lines as reading 54 bytes at a time.
    std::vector<unsigned char> block(kLineBytes * 1024);
    std::string line;
    for (;;) {
        // A count below the block size is taken as the end of the file. If the size is an exact
        // multiple of the block, one more read returns 0 and ends the loop.
        size_t size = file.Read(block.data(), static_cast<UINT>(block.size()));
        size_t offset = 0;
        // 54 is a multiple of 3, so full lines carry no padding. A 120-byte file gives two full
        // lines and leaves 12 bytes, which become 16 characters.
        for (; offset + kLineBytes <= size; offset += kLineBytes) {
            line.clear();
            CBase64::EncodeBytes(block.data() + offset, kLineBytes, line);
            line += "\r\n";
            emit(line);
        }
        if (size < block.size()) {
            // The last, short line (empty when the size is a multiple of 54).
            line.clear();
            CBase64::EncodeBytes(block.data() + offset, size - offset, line);
            line += "\r\n";
            emit(line);
            break;
        }
    }
    emit(std::string("\r\n"));
}
