// Collects the bytes an SMTP server sends and hands out whole replies: a reply is one or more
// lines ending in CR LF (a bare LF is accepted), where every line but the last has a '-' after
// its three-digit code. Bytes after a reply stay for the next one.
#pragma once

#include <cstddef>
#include <string>

class CSMTPReplyReader {
public:
    // Longest reply kept; a server that sends more without ending its reply is broken.
    enum { MaxReplyLength = 65536 };

    void Feed(const char* data, size_t length);
    // TRUE when a whole reply was buffered: it is removed, its code (0 when the last line does
    // not start with three digits) and its text (all lines, CR LF removed, joined by '\n') are set.
    bool Next(int& code, std::string& text);
    // The buffered bytes form no whole reply but exceed MaxReplyLength.
    bool Overflow() const;
    void Reset() { m_buffer.clear(); }

private:
    std::string m_buffer;
};
