// The keyless, reversible scrambling of the logon password kept in the application profile.
#pragma once

#include <string>

class RfcPasswordScrambler {
public:
    // Byte i of a text of n bytes becomes byte + (n + i), modulo 256; the text then ends at its
    // first NUL byte, as the profile keeps text only.
    static void Scramble(std::string& text);
    static void Unscramble(std::string& text);
    // Whether the scrambled form of text holds no NUL byte, so that it reads back exactly.
    static bool Storable(const std::string& text);
};
