/*
 * Buffers received bytes and cuts whole replies from the front. Feed appends; Next scans line by
 * line and removes a reply only once its last line is complete, so a partial one is scanned again
 * after the next Feed.
 */
#include "CSMTPReplyReader.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "250-ok" gives 2 * 100 + 5 * 10 + 0 = 250; a line without three leading digits gives 0.
int CodeOf(const std::string& line) {
    if (line.size() < 3 || !IsDigit(line[0]) || !IsDigit(line[1]) || !IsDigit(line[2]))
        return 0;
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

// A continuation line: code followed by '-'.
bool Continues(const std::string& line) { return CodeOf(line) != 0 && line.size() > 3 && line[3] == '-'; }

} // namespace

void CSMTPReplyReader::Feed(const char* data, size_t length) { m_buffer.append(data, length); }

bool CSMTPReplyReader::Next(int& code, std::string& text) {
    std::string joined;
    size_t start = 0;
    for (;;) {
        size_t lf = m_buffer.find('\n', start);
        if (lf == std::string::npos)
            return false;
        size_t end = lf;
        if (end > start && m_buffer[end - 1] == '\r')
            --end;
        std::string line = m_buffer.substr(start, end - start);
        if (!joined.empty())
            joined += '\n';
        joined += line;
        start = lf + 1;
        // A line without a valid code also ends the reply, with code 0.
        if (!Continues(line)) {
            code = CodeOf(line);
            text = joined;
            m_buffer.erase(0, start);
            return true;
        }
    }
}

bool CSMTPReplyReader::Overflow() const { return m_buffer.size() > MaxReplyLength; }
