/*
 * Runs the SMTP dialogue for one connection: Connect reads the greeting and sends HELO,
 * SendMessage checks, formats and transmits a mail, and Disconnect sends QUIT. Each command is
 * followed by ReadReply, which feeds received bytes to m_reader until a whole reply is there and
 * compares its code with the table entry for that step. Failures found here go through Fail, which
 * records the text and raises. Transmit passes header and body through one dot stuffer and gathers
 * the result into large blocks for SendBytes.
 */
#include "CSMTP.h"

#include "CMailMessage.h"
#include "CSMTPException.h"

#include <chrono>
#include <climits>
#include <cstring>

#ifndef _WIN32
#include <unistd.h>
#endif

IMPLEMENT_DYNAMIC(CSMTP, CObject)

namespace {

const int kReceiveSize = 1024;
// Sends are gathered up to this size: one socket call per attachment line would be slow.
const size_t kSendBlock = 64 * 1024;

struct ReplyRule {
    int code;
    int alsoAccepted; // 0: none
    const char* text;
};

// Indexed by CSMTP::Response.
const ReplyRule kReplies[] = {
    {250, 0, "SMTP server error"},
    {220, 0, "SMTP server not available"},
    {354, 0, "SMTP server not ready for data"},
    {221, 0, "SMTP server didn't terminate session"},
    {250, 251, "SMTP server error"}, // RCPT: 251 means the server forwards the mail
};

CString LocalHostName() {
    char name[256] = "";
#ifdef _WIN32
    DWORD size = sizeof name;
    if (!GetComputerNameExA(ComputerNameDnsHostname, name, &size))
        name[0] = '\0';
#else
    if (gethostname(name, sizeof name) != 0)
        name[0] = '\0';
    // gethostname may leave a cut name without its terminating zero.
    name[sizeof name - 1] = '\0';
#endif
    // At most 80 characters are used, so the HELO line has no more than 5 + 80 + 2 = 87 bytes.
    name[80] = '\0';
    if (name[0] == '\0' || std::strpbrk(name, "\r\n") != NULL)
        return CString("localhost");
    return CString(name);
}

} // namespace

BOOL CSMTP::IsEnvelopeAddress(LPCTSTR lpszAddress) {
    return lpszAddress != NULL && *lpszAddress != '\0' && std::strpbrk(lpszAddress, "<>\r\n") == NULL;
}

CSMTP::CSMTP(LPCTSTR szSMTPServerName, UINT nPort)
    : m_sError("OK"), m_bConnected(FALSE), m_sSMTPServerHostName(szSMTPServerName ? szSMTPServerName : ""),
      m_nPort(nPort), m_nReplyTimeOut(DefaultReplyTimeOut), m_sResponse(kReceiveSize) {}

// Closes without QUIT, since waiting for a reply could raise from a destructor; Disconnect is the
// orderly end.
CSMTP::~CSMTP() {
    if (m_bConnected)
        m_wsSMTPServer.Close();
}

// With bUseSystemText a stop takes precedence, then the socket layer's text, then lpszText. The
// error code is read here, so callers must not let another socket call change it first. The text
// stays available through GetLastError, and later successes do not reset it.
void CSMTP::Fail(LPCTSTR lpszText, BOOL bUseSystemText) {
    m_sError = lpszText;
    if (bUseSystemText) {
        if (m_wsSMTPServer.WasStopped() || m_wsSMTPServer.StopRequested()) {
            m_sError = "sending stopped.";
        } else {
            const char* system = AfxSocketErrorText(CAsyncSocket::GetLastError());
            if (system != NULL && *system != '\0')
                m_sError = system;
        }
    }
    ThrowSMTPException(m_sError);
}

// The reader is emptied too, or leftover bytes would be taken for the first reply of the next
// connection.
void CSMTP::CloseConnection() {
    m_wsSMTPServer.Close();
    m_bConnected = FALSE;
    m_reader.Reset();
}

BOOL CSMTP::Connect() {
    if (m_bConnected)
        return TRUE;
    m_reader.Reset();
    m_wsSMTPServer.SetTimeOut(m_nReplyTimeOut);
    if (!m_wsSMTPServer.Create())
        Fail("unable to create socket.", TRUE);
    if (!m_wsSMTPServer.Connect(m_sSMTPServerHostName, m_nPort)) {
        // Close may change the last error, so the code is kept across it and restored for Fail.
        int error = CAsyncSocket::GetLastError();
        m_wsSMTPServer.Close();
        CAsyncSocket::SetLastError(error);
        Fail("unable to connect to server.", TRUE);
    }
    // The socket is open but m_bConnected is still FALSE, so the destructor would not close it
    // explicitly; it is closed here. The bare throw passes on the same exception object, which the
    // final catcher deletes.
    try {
        ReadReply(CONNECT_SUCCESS);
    } catch (CException*) {
        CloseConnection();
        throw;
    }
    m_bConnected = TRUE;
    CString helo;
    helo.Format("HELO %s\r\n", (LPCTSTR)LocalHostName());
    const char* p = helo;
    if (m_wsSMTPServer.Send(p, helo.GetLength()) == SOCKET_ERROR) {
        int error = CAsyncSocket::GetLastError();
        CloseConnection();
        CAsyncSocket::SetLastError(error);
        Fail("unable to connect to server.", TRUE);
    }
    try {
        ReadReply(GENERIC_SUCCESS);
    } catch (CException*) {
        CloseConnection();
        throw;
    }
    return TRUE;
}

// The connection is closed whether or not the server answers QUIT properly; a failure is still
// raised afterwards.
BOOL CSMTP::Disconnect() {
    if (!m_bConnected)
        return TRUE;
    try {
        SendText("QUIT\r\n");
        ReadReply(QUIT_SUCCESS);
    } catch (CException*) {
        CloseConnection();
        throw;
    }
    CloseConnection();
    return TRUE;
}

BOOL CSMTP::SendMessage(CMailMessage* pMsg) {
    if (!m_bConnected)
        Fail("not connected.", FALSE);
    if (pMsg == NULL || pMsg->GetNumRecipients(CMailMessage::TO) == 0)
        Fail("no recipients.", FALSE);
    // This changes the caller's message. The sender must be a bare address: "Ann <a@x>" fails the
    // check below for its brackets.
    pMsg->m_sFrom.Trim(); // a blank typed after the sender would be refused by the server
    CheckAddresses(pMsg);
    pMsg->FormatMessage();
    return Transmit(pMsg);
}

void CSMTP::CheckAddresses(CMailMessage* pMsg) {
    // Addresses go into commands as they are: a line break would add a command of its own, a
    // bracket would end the path early, and an empty sender is the null path of bounces.
    if (!IsEnvelopeAddress(pMsg->m_sFrom))
        Fail("invalid sender address.", FALSE);
    CString address, name;
    for (int type = CMailMessage::TO; type <= CMailMessage::BCC; ++type)
        for (int i = 0; i < pMsg->GetNumRecipients(type); ++i) {
            pMsg->GetRecipient(i, address, name, type);
            if (!IsEnvelopeAddress(address))
                Fail("invalid recipient address.", FALSE);
        }
}

void CSMTP::SendBytes(const char* data, size_t length) {
    while (length > 0) {
        // A send that never waits would not see the stop event otherwise.
        if (m_wsSMTPServer.StopRequested())
            Fail("sending stopped.", TRUE);
        // 150000 bytes go out as 65536, 65536 and 18928. All n bytes count as sent unless Send
        // reports SOCKET_ERROR, so the socket's Send must take the whole block or fail.
        int n = static_cast<int>(std::min<size_t>(length, kSendBlock));
        if (m_wsSMTPServer.Send(data, n) == SOCKET_ERROR)
            Fail("socket send failure.", TRUE);
        data += n;
        length -= static_cast<size_t>(n);
    }
}

void CSMTP::SendText(const CString& sText) {
    // ReadReply leaves the socket with only the remainder of its own wait, so the full time-out is
    // set again.
    m_wsSMTPServer.SetTimeOut(m_nReplyTimeOut);
    SendBytes(sText, static_cast<size_t>(sText.GetLength()));
}

void CSMTP::ReadReply(Response nExpected) { ReadReply(nExpected, m_nReplyTimeOut); }

// The deadline covers the whole reply, not each receive, so a server that trickles bytes cannot
// prolong the wait.
void CSMTP::ReadReply(Response nExpected, UINT nTimeOut) {
    const ReplyRule& rule = kReplies[nExpected];
    typedef std::chrono::steady_clock Clock;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(nTimeOut);
    for (;;) {
        int code = 0;
        std::string text;
        // The buffer is tried before the socket, as an earlier receive may already have brought
        // this reply.
        if (m_reader.Next(code, text)) {
            if (code == rule.code || (rule.alsoAccepted != 0 && code == rule.alsoAccepted))
                return;
            // A 550 in answer to RCPT raises "550:SMTP server error".
            CString message;
            message.Format("%d:%s", code, rule.text);
            Fail(message, FALSE);
        }
        if (m_reader.Overflow()) {
            CString message;
            message.Format("%d:%s", 0, rule.text);
            Fail(message, FALSE);
        }
        if (m_wsSMTPServer.StopRequested())
            Fail("sending stopped.", TRUE);
        // Each receive gets only the time left: 299000 ms into a wait of 300000, the socket may
        // block for 1000 more.
        long long left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            CAsyncSocket::SetLastError(WSAETIMEDOUT);
            Fail("socket receive failure.", TRUE);
        }
        m_wsSMTPServer.SetTimeOut(static_cast<UINT>(left));
        int n = m_wsSMTPServer.Receive(m_sResponse.data(), kReceiveSize);
        // Zero bytes mean that the server closed its side; no socket error is set then, so the
        // fixed text is used.
        if (n == 0)
            Fail("connection closed", FALSE);
        if (n == SOCKET_ERROR)
            Fail("socket receive failure.", TRUE);
        m_reader.Feed(m_sResponse.data(), static_cast<size_t>(n));
    }
}

// Expects a message already formatted. The last reply may take twice the time-out, 600000 ms for
// the default 300000; above UINT_MAX / 2 the wait is held at UINT_MAX, because doubling would wrap
// around.
BOOL CSMTP::Transmit(CMailMessage* pMsg) {
    if (!m_bConnected)
        Fail("not connected.", FALSE);
    CheckAddresses(pMsg);
    CString address, name, command;
    command.Format("MAIL From: <%s>\r\n", (LPCTSTR)pMsg->m_sFrom);
    SendText(command);
    ReadReply(GENERIC_SUCCESS);
    // To, Cc and Bcc are treated alike in the envelope. One refused recipient raises before DATA,
    // so the message then goes to nobody.
    for (int type = CMailMessage::TO; type <= CMailMessage::BCC; ++type)
        for (int i = 0; i < pMsg->GetNumRecipients(type); ++i) {
            pMsg->GetRecipient(i, address, name, type);
            command.Format("RCPT TO: <%s>\r\n", (LPCTSTR)address);
            SendText(command);
            ReadReply(RECIPIENT_SUCCESS);
        }
    SendText("DATA\r\n");
    ReadReply(DATA_SUCCESS);

    // Header and body as one stream, every line that starts with '.' stuffed.
    m_wsSMTPServer.SetTimeOut(m_nReplyTimeOut);
    // One stuffer serves header and body, because it must remember across chunks whether a line
    // has just begun.
    CSMTPDotStuffer stuffer;
    std::string out;
    out.reserve(kSendBlock + 4096);
    stuffer.Stuff(pMsg->m_sHeader, static_cast<size_t>(pMsg->m_sHeader.GetLength()), out);
    pMsg->WriteBody([&](const char* data, size_t size) {
        stuffer.Stuff(data, size, out);
        if (out.size() >= kSendBlock) {
            SendBytes(out.data(), out.size());
            out.clear();
        }
    });
    // The body ends with CR LF, so the end of data is the dot line alone.
    out += stuffer.AtLineStart() ? ".\r\n" : "\r\n.\r\n";
    // The rest goes out together with the dot line, even when the last full block has just been
    // sent.
    SendBytes(out.data(), out.size());
    // The server may check the whole message first: the mail standard gives it 10 minutes here,
    // twice the 5 of the other replies. Giving up earlier reports a mail that may still arrive.
    ReadReply(GENERIC_SUCCESS, m_nReplyTimeOut > UINT_MAX / 2 ? UINT_MAX : 2 * m_nReplyTimeOut);
    return TRUE;
}
