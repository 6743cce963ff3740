/*
 * Converts between binary RFC fields and their texts, in both directions. Reading rests on a few
 * functions that return a view into the field or write into a caller's buffer; FieldText picks one
 * of them by RFC type, and several of the std::string functions wrap them. Writing parses or pads
 * the text, and packed numbers pass through a string of hexadecimal digits that HexToBytes packs.
 * The functions share no state of their own, but ToFloat depends on the program's current locale.
 * Texts written into a buffer get no terminating NUL, so a caller must use the returned length.
 */
#include "RfcFieldCodec.h"

#include "qelrfc/rfc.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The field need not hold a NUL: the text ends at the first one or after length bytes, whichever
// comes first.
std::string UpTo(const char* field, unsigned length) {
    size_t n = 0;
    while (n < length && field[n]) ++n;
    return std::string(field, n);
}

// atoi/atol as the C library reads a number, but without undefined overflow: leading white space,
// an optional sign, digits up to the first other character; saturated to the long long range.
long long ReadInteger(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    unsigned long long v = 0;
    bool overflow = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Below this limit v * 10 + 9 still fits. Once it is passed, v stays as it is and the
        // remaining digits are only skipped.
        if (v > (ULLONG_MAX - 9) / 10) overflow = true;
        if (!overflow) v = v * 10 + static_cast<unsigned>(text[i] - '0');
    }
    // Tested before the negation, so that the cast to long long cannot overflow. A magnitude of
    // exactly 2^63 with a minus sign also ends here and gives LLONG_MIN, its right value.
    if (overflow || v > static_cast<unsigned long long>(LLONG_MAX)) return negative ? LLONG_MIN : LLONG_MAX;
    return negative ? -static_cast<long long>(v) : static_cast<long long>(v);
}

// Knows upper-case digits only; HexToBytes converts its text to upper case first. -1 means no
// hexadecimal digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// Trims white space at both ends without copying: for "  AB  " in 6 bytes, end stops at 4 and
// begin at 2, so the view is the 2 characters "AB". The view is valid only as long as the field
// is.
size_t RfcFieldCodec::FromCharView(const char* field, unsigned length, const char** text) {
    size_t end = 0;
    while (end < length && field[end]) ++end;
    while (end > 0 && IsSpace(field[end - 1])) --end;
    size_t begin = 0;
    while (begin < end && IsSpace(field[begin])) ++begin;
    // A blank or empty field yields one blank from a string literal, not an empty text, so the
    // result has at least one character.
    if (begin == end) {
        *text = " ";
        return 1;
    }
    *text = field + begin;
    return end - begin;
}

// Unlike FromCharView, keeps blanks and leading zeros, and can return an empty text.
size_t RfcFieldCodec::FromFixedView(const char* field, unsigned length, const char** text) {
    size_t n = 0;
    while (n < length && field[n]) ++n;
    *text = field;
    return n;
}

// CHAR, NUM, DATE and TIME redirect the text into the field itself; the other types leave it at
// out and fill that buffer. DATE and TIME read up to 8 and 6 bytes whatever length says, so the
// field must be that large. An unknown type gives an empty text.
size_t RfcFieldCodec::FieldText(unsigned type, const uint8_t* field, unsigned length, unsigned decimals, char* out,
                                const char** text) {
    const char* chars = reinterpret_cast<const char*>(field);
    *text = out;
    switch (type) {
    case RFCTYPE_CHAR: return FromCharView(chars, length, text);
    case RFCTYPE_NUM: return FromFixedView(chars, length, text);
    case RFCTYPE_DATE: return FromFixedView(chars, 8, text);
    case RFCTYPE_TIME: return FromFixedView(chars, 6, text);
    case RFCTYPE_BYTE: return BytesToHexTo(field, length, out);
    case RFCTYPE_BCD: return FromBcdTo(field, length, decimals, out);
    case RFCTYPE_INT: {
        int32_t v;
        // Copied rather than read through a cast pointer, because a field inside a table line need
        // not be aligned for its type.
        std::memcpy(&v, field, sizeof v);
        return FromIntTo(v, out);
    }
    case RFCTYPE_INT2: {
        int16_t v;
        std::memcpy(&v, field, sizeof v);
        return FromIntTo(v, out);
    }
    case RFCTYPE_INT1: return FromIntTo(*field, out);
    case RFCTYPE_FLOAT: {
        double v;
        std::memcpy(&v, field, sizeof v);
        return FromFloatTo(v, out);
    }
    default: return 0;
    }
}

// The longest value, the smallest long long, takes 20 characters, so kIntText leaves room and the
// error code needs no check.
size_t RfcFieldCodec::FromIntTo(long long value, char* out) {
    return static_cast<size_t>(std::to_chars(out, out + kIntText, value).ptr - out);
}

size_t RfcFieldCodec::FromFloatTo(double value, char* out) {
    // "%f" as printf writes it, without the runtime's formatter (slow under Wine, and locale-bound).
    auto r = std::to_chars(out, out + kFloatText, value, std::chars_format::fixed, 6);
    // A failed conversion is reported as an empty text. The largest double needs 309 digits before
    // the point, which fits into kFloatText with the sign, the point and 6 decimals.
    return r.ec == std::errc() ? static_cast<size_t>(r.ptr - out) : 0;
}

size_t RfcFieldCodec::BytesToHexTo(const uint8_t* bytes, unsigned length, char* out) {
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned i = 0; i < length; ++i) {
        out[2 * i] = hex[bytes[i] >> 4];
        out[2 * i + 1] = hex[bytes[i] & 15];
    }
    return 2 * size_t(length);
}

// Example: bytes 01 23 4D with 2 decimals have 5 digits. The body becomes "012.34", the leading
// zero is dropped, and sign D makes it "-12.34".
size_t RfcFieldCodec::FromBcdTo(const uint8_t* field, unsigned length, unsigned decimals, char* out) {
    if (length == 0) {
        out[0] = '0';
        return 1;
    }
    // The nibbles but the sign as hexadecimal digits, a point before the last decimals, leading
    // zeros dropped ("0" when nothing is left), "-" in front for sign D.
    static const char hex[] = "0123456789ABCDEF";
    size_t digits = 2 * size_t(length) - 1;
    // More decimals than digits would make the subtraction in the loop wrap; with the limit, the
    // point comes at the very front at worst.
    if (decimals > digits) decimals = static_cast<unsigned>(digits);
    char* body = out + 1; // room for the sign
    size_t n = 0;
    for (size_t k = 0; k < digits; ++k) {
        if (decimals > 0 && k == digits - decimals) body[n++] = '.';
        uint8_t b = field[k / 2];
        body[n++] = hex[k % 2 ? (b & 15) : (b >> 4)];
    }
    // Stops at the point as well, so bytes 00 5C with 2 decimals give ".05", without a zero before
    // the point.
    size_t first = 0;
    while (first < n && body[first] == '0') ++first;
    // Reached only when no point was written and the digits are all zero; the sign is not looked
    // at, so "-0" is not produced.
    if (first == n) {
        out[0] = '0';
        return 1;
    }
    bool negative = (field[length - 1] & 15) == 0xD;
    char* start = body + first;
    // There is room even when no zero was dropped, as body starts one character after out.
    if (negative) *--start = '-';
    size_t len = static_cast<size_t>(body + n - start);
    // The text moves down within the same buffer, so source and target can overlap; memcpy would
    // not do.
    std::memmove(out, start, len);
    return len;
}

std::string RfcFieldCodec::FromChar(const char* field, unsigned length) {
    const char* text;
    size_t n = FromCharView(field, length, &text);
    return std::string(text, n);
}

// Applies the rule of FromCharView to a field of exactly one byte: NUL and white space both become
// one blank.
std::string RfcFieldCodec::FromChar1(const char* field) {
    char c = field[0];
    if (c == 0 || IsSpace(c)) return " ";
    return std::string(1, c);
}

std::string RfcFieldCodec::FromFixed(const char* field, unsigned length) { return UpTo(field, length); }

std::string RfcFieldCodec::FromFloat(double value) {
    char buf[kFloatText];
    return std::string(buf, FromFloatTo(value, buf));
}

std::string RfcFieldCodec::FromInt(int32_t value) { return std::to_string(value); }
std::string RfcFieldCodec::FromInt2(int16_t value) { return std::to_string(static_cast<int>(value)); }
std::string RfcFieldCodec::FromInt1(uint8_t value) { return std::to_string(static_cast<unsigned>(value)); }

std::string RfcFieldCodec::BytesToHex(const uint8_t* bytes, unsigned length) {
    std::string s(2 * size_t(length), '\0');
    if (length) BytesToHexTo(bytes, length, &s[0]);
    return s;
}

void RfcFieldCodec::HexToBytes(const std::string& hex, uint8_t* out, unsigned length) {
    // Only the first 2 x length characters matter; a shorter text is padded with "0".
    std::string digits = hex.substr(0, 2 * size_t(length));
    // HexDigit accepts only A to F in upper case, so without this step "a1" would store 0.
    for (auto& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Fills up to two digits per byte, so the loop can index every pair: "A1B" for 2 bytes becomes
    // "A1B0" and stores A1 B0.
    digits.append(2 * size_t(length) - digits.size(), '0');
    for (unsigned i = 0; i < length; ++i) {
        // Like a scan of "%2x": up to two hexadecimal digits; a pair that does not start with one
        // stores 0.
        int hi = HexDigit(digits[2 * i]);
        int lo = HexDigit(digits[2 * i + 1]);
        // "5G" stores 05, while "G5" stores 00.
        if (hi < 0)
            out[i] = 0;
        else if (lo < 0)
            out[i] = static_cast<uint8_t>(hi);
        else
            out[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
}

std::string RfcFieldCodec::FromBcd(const uint8_t* field, unsigned length, unsigned decimals) {
    // FromBcdTo needs room for all digits, a sign and a point, and for the "0" it writes when
    // length is 0.
    std::string s(2 * size_t(length) + 2, '\0');
    s.resize(FromBcdTo(field, length, decimals, &s[0]));
    return s;
}

// Example: "-12.5" into 3 bytes with 2 decimals. Of the 5 digit slots 3 are left for the integer
// part, which becomes "012"; the fraction becomes "50", and "01250D" is stored as 01 25 0D.
void RfcFieldCodec::EncodeBcd(const std::string& text, uint8_t* out, unsigned length, unsigned decimals) {
    // With length 0 the slot count below would wrap around to a huge number.
    if (length == 0) return;
    size_t slots = 2 * size_t(length) - 1;
    if (decimals > slots) decimals = static_cast<unsigned>(slots);
    size_t pos = 0;
    char sign = 'C';
    if (pos < text.size() && text[pos] == '-') {
        sign = 'D';
        ++pos;
    } else if (pos < text.size() && text[pos] == '+') {
        ++pos;
    }
    std::string rest = text.substr(pos);
    size_t dot = rest.find('.');
    std::string integer = dot == std::string::npos ? rest : rest.substr(0, dot);
    std::string fraction = dot == std::string::npos ? std::string() : rest.substr(dot + 1);
    size_t int_slots = slots - decimals;
    std::string digits;
    // An integer part that is too long keeps its last digits: "12345" in 3 slots becomes "345".
    if (integer.size() >= int_slots)
        digits = integer.substr(integer.size() - int_slots);
    else
        digits = std::string(int_slots - integer.size(), '0') + integer;
    // Pads a short fraction with zeros and cuts a long one without rounding: "999" with 2 decimals
    // becomes "99".
    fraction.resize(decimals, '0');
    digits += fraction;
    digits += sign;
    HexToBytes(digits, out, length);
}

// Fixed-width counterpart of FromBcd: it keeps leading zeros and writes a sign in every case, so
// 01 25 0D with 2 decimals gives "-012.50". Any last nibble other than D counts as plus.
std::string RfcFieldCodec::DecodeBcd(const uint8_t* bytes, unsigned length, unsigned decimals) {
    if (length == 0) return "+";
    std::string hex = BytesToHex(bytes, length);
    size_t slots = hex.size() - 1;
    if (decimals > slots) decimals = static_cast<unsigned>(slots);
    std::string text = hex.back() == 'D' ? "-" : "+";
    text += hex.substr(0, slots - decimals);
    if (decimals > 0) text += "." + hex.substr(slots - decimals, decimals);
    return text;
}

// Cuts a long text and pads a short one with blanks; no NUL is stored.
void RfcFieldCodec::ToChar(const std::string& text, char* field, unsigned length) {
    size_t n = text.size() < length ? text.size() : length;
    std::memcpy(field, text.data(), n);
    std::memset(field + n, ' ', length - n);
}

// Aligns to the right with zeros, "42" in 5 bytes becoming "00042". A longer text keeps its first
// characters, whereas EncodeBcd keeps the last digits.
void RfcFieldCodec::ToNum(const std::string& text, char* field, unsigned length) {
    if (text.size() < length) {
        size_t pad = length - text.size();
        std::memset(field, '0', pad);
        std::memcpy(field + pad, text.data(), text.size());
    } else {
        std::memcpy(field, text.data(), length);
    }
}

// atof as the C library reads a number in the "C" locale, whatever locale the program has set:
// the programs set the user's locale at start-up, and a decimal comma there must not cut "12.5"
// to 12. The number's prefix is copied with the locale's own decimal point, then converted.
double RfcFieldCodec::ToFloat(const std::string& text) {
    const char* point = std::localeconv()->decimal_point;
    std::string copy;
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) copy += text[i++];
    size_t digits = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits) copy += text[i];
    if (i < text.size() && text[i] == '.') {
        copy += point != nullptr && *point != '\0' ? point : ".";
        for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits) copy += text[i];
    }
    // No digit before or after the point means no number, so "." and "abc" give 0. Words such as
    // "inf" end here too and do not reach strtod.
    if (digits == 0) return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        // The exponent is copied only when a digit follows: "1.5e3" gives 1500, but "12e+" is read
        // as 12.
        if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            copy.append(text, i, j - i);
            for (; j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])); ++j) copy += text[j];
        }
    }
    return std::strtod(copy.c_str(), nullptr);
}

int32_t RfcFieldCodec::ToInt(const std::string& text) {
    // Saturated, not wrapped: a count too large for the field must not turn negative, least of all
    // into -1, which the records read as "not collected".
    long long v = ReadInteger(text);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Keeps the low 16 bits where ToInt saturates, so "40000" is stored as -25536.
int16_t RfcFieldCodec::ToInt2(const std::string& text) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long long>(ReadInteger(text))));
}

// Keeps the low 8 bits: "300" is stored as 44.
uint8_t RfcFieldCodec::ToInt1(const std::string& text) {
    return static_cast<uint8_t>(static_cast<unsigned long long>(ReadInteger(text)));
}

// Only the low byte of letter counts, and case matters: 's' and 'b' are known, 'S' and 'B' are
// not. On false, type is left unchanged.
bool RfcFieldCodec::AbapTypeToRfcType(int letter, unsigned& type) {
    switch (static_cast<unsigned char>(letter & 0xFF)) {
    case 'C': type = 0; return true;
    case 'D': type = 1; return true;
    case 'P': type = 2; return true;
    case 'T': type = 3; return true;
    case 'X': type = 4; return true;
    case 'N': type = 6; return true;
    case 'F': type = 7; return true;
    case 'I': type = 8; return true;
    case 's': type = 9; return true;
    case 'b': type = 10; return true;
    default: return false;
    }
}

bool RfcFieldCodec::CheckRfcType(unsigned type) { return type <= 10; }

bool RfcFieldCodec::RfcTypeLength(unsigned type, unsigned& length) {
    switch (type) {
    case 1: case 7: length = 8; return true;
    case 3: length = 6; return true;
    case 8: length = 4; return true;
    case 9: length = 2; return true;
    case 10: length = 1; return true;
    // These types have no fixed length, so the caller's value in length stays as it was.
    case 0: case 2: case 4: case 6: return true;
    default: return false; // 5 and above 10
    }
}
