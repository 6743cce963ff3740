// Sends one message through CSMTP: mail_send HOST PORT FROM TO SUBJECT BODYFILE [ATTACHMENT].
// A TO or SUBJECT of the form @FILE is read from that file (bytes as they are, whatever the command
// line's encoding). Prints "sent" and exits 0, or prints the failure and exits 1.
#include "CMailException.h"
#include "CMailMessage.h"
#include "CSMTP.h"
#include "CSMTPException.h"

#include <cstdio>
#include <cstdlib>
#include <string>

static bool ReadAll(const char* path, std::string& out) {
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    out.clear();
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        out.append(buffer, n);
    std::fclose(f);
    return true;
}

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: mail_send HOST PORT FROM TO SUBJECT BODYFILE [ATTACHMENT]\n");
        return 2;
    }
    std::string body, to = argv[4], subject = argv[5];
    if (!ReadAll(argv[6], body) || (to[0] == '@' && !ReadAll(argv[4] + 1, to)) ||
        (subject[0] == '@' && !ReadAll(argv[5] + 1, subject))) {
        std::fprintf(stderr, "cannot read the body or subject file\n");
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
        message.m_sSubject = subject.c_str();
        message.m_sBody = body.c_str();
        message.AddMultipleRecipients(to.c_str());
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
