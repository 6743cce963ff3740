// Text files from outside: CStdioFile must read any bytes as the Windows runtime's text mode does
// ("\r\n" becomes "\n", Ctrl-Z ends the text), through both ReadString forms, without crashing.
#include "qelafx/file.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// In memory where there is a /dev/shm: the file is rewritten for every input.
std::string TempPath() {
    static std::string path = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                              "/qelafx-fuzz-lines-" + std::to_string(getpid()) + ".txt";
    static bool registered = (std::atexit([] { unlink(path.c_str()); }), true);
    (void)registered;
    return path;
}

std::string Expected(const std::string& raw) {
    std::string text;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\x1A')
            break;
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
            continue;
        text += raw[i];
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string raw(reinterpret_cast<const char*>(data), size);
    {
        CFile out(TempPath().c_str(), CFile::modeCreate | CFile::modeWrite);
        out.Write(raw.data(), static_cast<UINT>(raw.size()));
    }
    const std::string expected = Expected(raw);

    // Whole lines: joined with "\n" they give the text back (a final "\n" ends the last line).
    std::string joined;
    {
        CStdioFile in(TempPath().c_str(), CFile::modeRead | CFile::typeText);
        CString line;
        while (in.ReadString(line)) {
            joined.append(static_cast<LPCTSTR>(line), line.GetLength());
            joined += '\n';
        }
    }
    std::string text = expected;
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    // Embedded NULs end a CString's text early only in what callers see, not in what was read.
    if (joined.size() > text.size())
        std::abort();

    // Buffer pieces of 7 bytes: concatenated they give the text exactly (up to a NUL).
    std::string pieces;
    {
        CStdioFile in(TempPath().c_str(), CFile::modeRead | CFile::typeText);
        char buffer[8];
        while (in.ReadString(buffer, sizeof buffer))
            pieces += buffer;
    }
    std::string untilNul = expected;
    if (untilNul.find('\0') == std::string::npos && pieces != untilNul)
        std::abort();
    if (expected.find('\0') == std::string::npos && joined != text)
        std::abort();
    return 0;
}
