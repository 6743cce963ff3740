// Sends one message through CSMTP: mail_send HOST PORT FROM TO SUBJECT BODYFILE [ATTACHMENT].
// Prints "sent" and exits 0, or prints the failure and exits 1.
#include "CMailException.h"
#include "CMailMessage.h"
#include "CSMTP.h"
#include "CSMTPException.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: mail_send HOST PORT FROM TO SUBJECT BODYFILE [ATTACHMENT]\n");
        return 2;
    }
    std::string body;
    if (FILE* f = std::fopen(argv[6], "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            body.append(buffer, n);
        std::fclose(f);
    } else {
        std::fprintf(stderr, "cannot read %s\n", argv[6]);
        return 2;
    }
    if (!AfxSocketInit()) {
        std::printf("socket layer not available\n");
        return 1;
    }
    CMailMessage message;
    CSMTP smtp(argv[1], static_cast<UINT>(std::atoi(argv[2])));
    try {
        message.m_sFrom = argv[3];
        message.m_sSubject = argv[5];
        message.m_sBody = body.c_str();
        message.AddMultipleRecipients(argv[4]);
        if (argc > 7)
            message.AddMIMEPart(argv[7], CMailMessage::APPLICATION_OCTETSTREAM, "", 0, TRUE);
        smtp.Connect();
        smtp.SendMessage(&message);
        smtp.Disconnect();
    } catch (CSMTPException* e) {
        std::printf("%s\n", static_cast<LPCTSTR>(e->m_strMessage));
        e->Delete();
        return 1;
    } catch (CMailException* e) {
        std::printf("%s\n", static_cast<LPCTSTR>(e->m_strMessage));
        e->Delete();
        return 1;
    }
    std::printf("sent\n");
    return 0;
}
