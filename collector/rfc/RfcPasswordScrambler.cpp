/*
 * Shifts each byte by the text's length plus its index. Unscramble needs that same length, so a
 * text shortened at a NUL does not come back.
 */
#include "RfcPasswordScrambler.h"

namespace {

void Shift(std::string& text, int direction) {
    size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // "AB" has n = 2, so 'A' moves by 2 and 'B' by 3, giving "CE".
        text[i] = static_cast<char>(static_cast<unsigned char>(c + direction * static_cast<int>((n + i) & 0xFF)));
    }
    size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
}

} // namespace

void RfcPasswordScrambler::Scramble(std::string& text) { Shift(text, 1); }
void RfcPasswordScrambler::Unscramble(std::string& text) { Shift(text, -1); }

bool RfcPasswordScrambler::Storable(const std::string& text) {
    std::string scrambled = text;
    Scramble(scrambled);
    return scrambled.size() == text.size();
}
