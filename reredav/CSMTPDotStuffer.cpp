/*
 * Copies text in runs and doubles a '.' at the start of a line, with the line state kept between
 * calls.
 */
#include "CSMTPDotStuffer.h"

void CSMTPDotStuffer::Stuff(const char* data, size_t length, std::string& out) {
    size_t run = 0; // start of the bytes not yet copied
    for (size_t i = 0; i < length; ++i) {
        char c = data[i];
        if (m_state == LineStart && c == '.') {
            out.append(data + run, i - run);
            out += '.';
            run = i;
        }
        // Only CR followed by LF starts a new line; a bare LF does not.
        if (c == '\r')
            m_state = AfterCR;
        else if (c == '\n' && m_state == AfterCR)
            m_state = LineStart;
        else
            m_state = InLine;
    }
    out.append(data + run, length - run);
}
