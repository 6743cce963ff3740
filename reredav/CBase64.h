// Base64 of RFC 2045 with the standard alphabet; output padded with '=' to a multiple of four.
#pragma once

#include "CMIMECode.h"

#include <cstddef>
#include <string>

class CBase64 : public CMIMECode {
public:
    CBase64() {}

    // nSize bytes of szEncoding (may hold any byte value).
    CString Encode(LPCTSTR szEncoding, int nSize) override;
    // Skips '='; fails (0) at any other character outside the alphabet. szOutput needs room for
    // three bytes per four characters.
    int Decode(LPCTSTR szDecoding, LPTSTR szOutput) override;

    // The same on plain buffers. EncodeBytes appends to out; DecodeBytes returns the byte count
    // or -1 at a character outside the alphabet.
    static void EncodeBytes(const void* data, size_t size, std::string& out);
    static long DecodeBytes(const char* text, size_t length, unsigned char* out);
};
