// SMTP client: greets one server, sends one message at a time, and quits. Every failure is
// raised as CSMTPException. Every reply is awaited at most the reply time-out, and a set stop
// event ends any wait.
#pragma once

#include <afx.h>

#include "CSMTPDotStuffer.h"
#include "CSMTPReplyReader.h"
#include "CSMTPSocket.h"

#include <string>
#include <vector>

class CMailMessage;

class CSMTP : public CObject {
    DECLARE_DYNAMIC(CSMTP)
public:
    enum { SMTP_PORT = 25, DefaultReplyTimeOut = 300000 };

    CSMTP(LPCTSTR szSMTPServerName, UINT nPort = SMTP_PORT);
    ~CSMTP() override;

    BOOL Connect();
    BOOL Disconnect();
    BOOL SendMessage(CMailMessage* pMsg);
    CString GetLastError() const { return m_sError; }
    // An address that can go between the angle brackets of MAIL and RCPT: not empty, and no
    // bracket or line break that would end the path or the command early.
    static BOOL IsEnvelopeAddress(LPCTSTR lpszAddress);
    BOOL IsConnected() const { return m_bConnected; }

    // Longest wait for the server, per reply and per send, in milliseconds; the reply to the end
    // of the message may take twice as long.
    void SetReplyTimeOut(UINT nMilliseconds) { m_nReplyTimeOut = nMilliseconds; }
    // An event whose setting abandons the dialogue ("sending stopped.").
    void SetStopEvent(HANDLE hStopEvent) { m_wsSMTPServer.SetStopEvent(hStopEvent); }

protected:
    virtual BOOL Transmit(CMailMessage* pMsg);

    // Expected reply codes of the dialogue steps and the text used when another code comes.
    enum Response { GENERIC_SUCCESS = 0, CONNECT_SUCCESS, DATA_SUCCESS, QUIT_SUCCESS, RECIPIENT_SUCCESS };

    // Raises before any traffic when an envelope address is unfit for its command.
    void CheckAddresses(CMailMessage* pMsg);
    void ReadReply(Response nExpected);
    void ReadReply(Response nExpected, UINT nTimeOut);
    void SendText(const CString& sText);
    void SendBytes(const char* data, size_t length);
    // Raises with the text; bUseSystemText puts the socket layer's reason in its place when it has one.
    [[noreturn]] void Fail(LPCTSTR lpszText, BOOL bUseSystemText);
    void CloseConnection();

    CString m_sError;
    BOOL m_bConnected;
    CString m_sSMTPServerHostName;
    UINT m_nPort;
    UINT m_nReplyTimeOut;
    CSMTPSocket m_wsSMTPServer;
    std::vector<char> m_sResponse; // receive buffer
    CSMTPReplyReader m_reader;
};
