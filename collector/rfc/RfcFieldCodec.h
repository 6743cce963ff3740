// The conversions between RFC field representations and their texts, on plain byte buffers and
// std::string. CStringRfc wraps them; kept apart so they can be tested and fuzzed on their own.
//
// Every operation writes only inside the field it is given (length bytes) and works on texts of
// any length: there is no fixed work buffer to overflow.
#pragma once

#include <cstdint>
#include <string>

class RfcFieldCodec {
public:
    // Field to text.
    static std::string FromChar(const char* field, unsigned length);
    static std::string FromChar1(const char* field);
    static std::string FromFixed(const char* field, unsigned length); // DATE (8), TIME (6), NUM
    static std::string FromFloat(double value);
    static std::string FromInt(int32_t value);
    static std::string FromInt2(int16_t value);
    static std::string FromInt1(uint8_t value);
    static std::string FromBcd(const uint8_t* field, unsigned length, unsigned decimals);

    // The same field-to-text conversions without a heap allocation or a C library call, for the
    // per-field work of reading table lines: the views point into the field (or at " "); the
    // others write into out and return the text's length.
    static size_t FromCharView(const char* field, unsigned length, const char** text);
    static size_t FromFixedView(const char* field, unsigned length, const char** text);
    static size_t FromIntTo(long long value, char* out);          // out: kIntText characters
    static size_t FromFloatTo(double value, char* out);           // out: kFloatText characters
    static size_t BytesToHexTo(const uint8_t* bytes, unsigned length, char* out);        // 2 x length
    static size_t FromBcdTo(const uint8_t* field, unsigned length, unsigned decimals, char* out); // 2 x length + 2
    enum : size_t { kIntText = 24, kFloatText = 512 };
    // Any field by its RFC type (RFCTYPE_...), as the row records receive it: the text is a view
    // into the field or into out (kFloatText characters, or 2 x length + 2 for BYTE and BCD when
    // larger); returns its length.
    static size_t FieldText(unsigned type, const uint8_t* field, unsigned length, unsigned decimals, char* out,
                            const char** text);

    // Text to field.
    static void ToChar(const std::string& text, char* field, unsigned length);
    static void ToNum(const std::string& text, char* field, unsigned length);
    static double ToFloat(const std::string& text);
    static int32_t ToInt(const std::string& text);
    static int16_t ToInt2(const std::string& text);
    static uint8_t ToInt1(const std::string& text);

    // Helpers.
    static std::string BytesToHex(const uint8_t* bytes, unsigned length);
    static void HexToBytes(const std::string& hex, uint8_t* out, unsigned length);
    static void EncodeBcd(const std::string& text, uint8_t* out, unsigned length, unsigned decimals);
    static std::string DecodeBcd(const uint8_t* bytes, unsigned length, unsigned decimals);

    // Type helpers: false where the facade raises.
    static bool AbapTypeToRfcType(int letter, unsigned& type);
    static bool CheckRfcType(unsigned type);
    static bool RfcTypeLength(unsigned type, unsigned& length);
};
