/*
 * Converts between bytes and base64 text. EncodeBytes and DecodeBytes do the work on plain
 * buffers, while Encode and Decode wrap them for the CMIMECode interface, adding null checks and
 * turning a decoding failure into 0.
 */
#include "CBase64.h"

#include <cstring>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

// Packs three bytes into 24 bits and emits them as four 6-bit indexes, high bits first: "Man" is
// 0x4D616E, giving 19, 22, 5, 46 and so "TWFu". Existing text in out is kept, so callers reusing a
// string must clear it.
void CBase64::EncodeBytes(const void* data, size_t size, std::string& out) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    out.reserve(out.size() + (size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        unsigned v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // Leftover bytes are filled up with zero bits and the missing characters with '=': "M" becomes
    // "TQ==" and "Ma" becomes "TWE=".
    if (size - i == 1) {
        unsigned v = p[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (size - i == 2) {
        unsigned v = (p[i] << 16) | (p[i + 1] << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
}

long CBase64::DecodeBytes(const char* text, size_t length, unsigned char* out) {
    long n = 0;
    unsigned bits = 0;
    int count = 0;
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '=')
            continue;
        int v = ValueOf(c);
        if (v < 0)
            return -1;
        // Old bits shift out at the top harmlessly, since only the lowest count bits are still
        // pending. For "TQ==", 19 and 16 make 1232 with 12 bits; shifting right by 4 gives 77,
        // 'M', and the last 4 bits are dropped.
        bits = (bits << 6) | static_cast<unsigned>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out[n++] = static_cast<unsigned char>((bits >> count) & 0xFF);
        }
    }
    return n;
}

CString CBase64::Encode(LPCTSTR szEncoding, int nSize) {
    std::string out;
    if (szEncoding != NULL && nSize > 0)
        EncodeBytes(szEncoding, static_cast<size_t>(nSize), out);
    return CString(out.c_str());
}

// A result of 0 means null arguments, empty text or a failure alike. No terminator is written
// after the bytes, and a failure can leave earlier bytes in szOutput.
int CBase64::Decode(LPCTSTR szDecoding, LPTSTR szOutput) {
    if (szDecoding == NULL || szOutput == NULL)
        return 0;
    long n = DecodeBytes(szDecoding, std::strlen(szDecoding), reinterpret_cast<unsigned char*>(szOutput));
    return n < 0 ? 0 : static_cast<int>(n);
}
