// The printf engine behind CString::Format. It follows the Windows C runtime (msvcrt) so that
// text comes out byte for byte the same on both builds: 'l' is 32 bits, I64/I32/I size prefixes,
// three-digit exponents, %p as 16 upper-case hex digits, "(null)" for a null string, and floating
// point values carry at most 17 significant digits (then zeros), rounded half away from zero.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "qelafx/string.h"

namespace {

// Says how wide an argument to take from the list. Long32 reads the same 32-bit int as Default for
// integers, but for %s and %c it selects wide text, as Wide does.
enum class Size { Default, Char, Short, Long32, Int64, Ptr, LongDouble, Wide };

struct Spec {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alt = false;
    bool zero = false;
    int width = 0;
    // -1 means no precision was given, which differs from 0: "%d" of zero prints "0", while "%.0d"
    // of zero prints nothing.
    int precision = -1;
    Size size = Size::Default;
};

void Pad(std::string& out, char c, int n)
{
    // Callers may pass zero or less; without this test a negative count would turn into a huge
    // size_t.
    if (n > 0)
        out.append((size_t)n, c);
}

// Puts prefix (sign, 0x) and body into the field: spaces left or right, or zeros after the prefix.
void EmitField(std::string& out, const Spec& spec, const std::string& prefix, const std::string& body, bool zeroPad)
{
    int len = (int)(prefix.size() + body.size());
    int pad = spec.width > len ? spec.width - len : 0;
    // Left alignment wins over zero padding, since zeros on the right would change the number.
    if (spec.left) {
        out += prefix;
        out += body;
        Pad(out, ' ', pad);
    } else if (zeroPad) {
        // The sign goes out before the zeros: "%+06d" of 42 has prefix "+", body "42" and pad 3,
        // giving "+00042".
        out += prefix;
        Pad(out, '0', pad);
        out += body;
    } else {
        Pad(out, ' ', pad);
        out += prefix;
        out += body;
    }
}

void EmitInteger(std::string& out, const Spec& spec, char conv, uint64_t magnitude, bool negative)
{
    std::string digits;
    unsigned base = (conv == 'o') ? 8 : ((conv == 'x' || conv == 'X' || conv == 'p') ? 16 : 10);
    const char* set = (conv == 'x') ? "0123456789abcdef" : "0123456789ABCDEF";
    // Builds the digits from the lowest up. A magnitude of zero yields no digits here and gets its
    // "0" only from the default precision of 1 below.
    for (uint64_t v = magnitude; v != 0; v /= base)
        digits.insert(digits.begin(), set[v % base]);
    int precision = spec.precision;
    // %p ignores any precision given and fills up to two digits per pointer byte.
    if (conv == 'p')
        precision = (int)(sizeof(void*) * 2);
    else if (precision < 0)
        precision = 1;
    if ((int)digits.size() < precision)
        digits.insert(0, (size_t)(precision - (int)digits.size()), '0');

    std::string prefix;
    if (conv == 'd' || conv == 'i') {
        if (negative)
            prefix = "-";
        else if (spec.plus)
            prefix = "+";
        else if (spec.space)
            prefix = " ";
    } else if (spec.alt && magnitude != 0) {
        // Reached only for a nonzero value, so "%#x" of 0 prints a plain "0". For octal the zero
        // is added only if precision has not already put one in front: "%#.3o" of 8 is already
        // "010".
        if (conv == 'x')
            prefix = "0x";
        else if (conv == 'X')
            prefix = "0X";
        else if (conv == 'o' && digits[0] != '0')
            digits.insert(digits.begin(), '0');
    }
    // Unlike C99, the runtime keeps the '0' flag when a precision is given.
    bool zeroPad = spec.zero && !spec.left && conv != 'p';
    EmitField(out, spec, prefix, digits, zeroPad);
}

// ---- floating point ------------------------------------------------------------------------

// Decimal digits of a positive value: 0.D x 10^E, D without leading zeros ("0" for zero).
struct Decimal {
    // 123.4 is held as "1234" with exp10 3, and 0.05 as "5" with exp10 -1. Zero is "0" with exp10
    // 1, so that it counts as one digit before the point.
    std::string digits;
    int exp10 = 0;
    bool IsZero() const { return digits == "0"; }
};

// Little-endian base-1e9 magnitude, just enough to expand a double exactly.
class BigDecimal {
public:
    explicit BigDecimal(uint64_t v)
    {
        // The loop body runs at least once, so even zero has one limb and ToString can rely on
        // back().
        do {
            m_limbs.push_back((uint32_t)(v % 1000000000u));
            v /= 1000000000u;
        } while (v != 0);
    }

    void Multiply(uint32_t factor)
    {
        uint64_t carry = 0;
        for (uint32_t& limb : m_limbs) {
            // A limb is below 1e9 and the factor below 2^32, so product plus carry stays well
            // inside 64 bits.
            uint64_t x = (uint64_t)limb * factor + carry;
            limb = (uint32_t)(x % 1000000000u);
            carry = x / 1000000000u;
        }
        // The last carry can itself exceed one limb, so it may append two.
        while (carry != 0) {
            m_limbs.push_back((uint32_t)(carry % 1000000000u));
            carry /= 1000000000u;
        }
    }

    // Chunk must equal base to the power chunkExp and fit in 32 bits. Multiplying by whole chunks
    // first saves passes over the limbs: an exponent of 30 with base 2 and chunks of 29 takes two
    // multiplications instead of 30.
    void MultiplyPow(uint32_t base, int exponent, uint32_t chunk, int chunkExp)
    {
        while (exponent >= chunkExp) {
            Multiply(chunk);
            exponent -= chunkExp;
        }
        while (exponent-- > 0)
            Multiply(base);
    }

    std::string ToString() const
    {
        // Only the top limb prints without leading zeros. The limbs 5 and 1 stand for 1000000005,
        // so the lower one must come out as "000000005".
        std::string s = std::to_string(m_limbs.back());
        char buf[16];
        for (size_t i = m_limbs.size() - 1; i-- > 0;) {
            std::snprintf(buf, sizeof(buf), "%09u", (unsigned)m_limbs[i]);
            s += buf;
        }
        return s;
    }

private:
    std::vector<uint32_t> m_limbs;
};

void StripTrailingZeros(Decimal& d)
{
    // A string of nothing but zeros keeps one of them, so digits is never left empty.
    size_t n = d.digits.find_last_not_of('0');
    d.digits.resize(n == std::string::npos ? 1 : n + 1);
}

// Keeps nSignificant digits, rounding half away from zero on the digit string.
void RoundTo(Decimal& d, int nSignificant)
{
    if (d.IsZero() || nSignificant >= (int)d.digits.size())
        return;
    // The last kept place lies above the first digit by more than one position, so the value is
    // under half a unit and becomes zero: 0.004 at one decimal has exp10 -2 and asks for -1
    // digits.
    if (nSignificant < 0) {
        d.digits = "0";
        d.exp10 = 1;
        return;
    }
    // A count of 0 is valid here. For 0.6 at no decimals the first digit '6' rounds up, the kept
    // string is empty, and the carry below inserts '1', giving 1.
    bool up = d.digits[(size_t)nSignificant] >= '5';
    d.digits.resize((size_t)nSignificant);
    if (up) {
        int i = nSignificant - 1;
        // Carries through nines: "9996" cut to three digits becomes "000", then "1000" with exp10
        // one higher, and stripping leaves "1".
        while (i >= 0 && d.digits[(size_t)i] == '9')
            d.digits[(size_t)i--] = '0';
        if (i >= 0) {
            d.digits[(size_t)i]++;
        } else {
            d.digits.insert(d.digits.begin(), '1');
            d.exp10++;
        }
    }
    // No digits were kept and nothing was carried, as for 0.4 at no decimals, so the result takes
    // the standard form of zero.
    if (d.digits.empty()) {
        d.digits = "0";
        d.exp10 = 1;
        return;
    }
    StripTrailingZeros(d);
}

// Exact expansion of |value|, then cut to the 17 significant digits the runtime produces.
Decimal ToDecimal(double value)
{
    Decimal d;
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    // Splits the IEEE 754 double into its 11-bit exponent and 52-bit fraction. The sign bit is
    // masked out, and the caller prints it itself.
    int expField = (int)((bits >> 52) & 0x7FF);
    uint64_t mantissa = bits & ((1ull << 52) - 1);
    if (expField == 0 && mantissa == 0) {
        d.digits = "0";
        d.exp10 = 1;
        return d;
    }
    int e;
    // Subnormals have no implicit leading 1 and share the smallest exponent; normal values get
    // that bit put back.
    if (expField == 0) {
        e = -1074;
    } else {
        mantissa |= 1ull << 52;
        // Makes the mantissa a whole number, so the value is mantissa * 2^e: 1.0 has field 1023
        // and becomes 2^52 * 2^-52.
        e = expField - 1075;
    }
    BigDecimal big(mantissa);
    if (e >= 0) {
        big.MultiplyPow(2, e, 1u << 29, 29);
        d.digits = big.ToString();
        d.exp10 = (int)d.digits.size();
    } else {
        // Dividing by 2^k equals multiplying by 5^k and dividing by 10^k, so the work stays in
        // integers. For 0.5, 2^52 * 5^53 is a 5 with 52 zeros: 53 digits less 53 gives exp10 0.
        big.MultiplyPow(5, -e, 1220703125u, 13); // m * 5^k / 10^k
        d.digits = big.ToString();
        d.exp10 = (int)d.digits.size() + e;
    }
    // Has to follow the exp10 computation, which counts the trailing zeros as digits.
    StripTrailingZeros(d);
    // Later rounding to the requested precision starts from these 17 digits, not from the exact
    // expansion.
    RoundTo(d, 17);
    return d;
}

char DigitAt(const Decimal& d, int i)
{
    // Places outside the stored digits read as '0'. This supplies the zeros after the point in
    // small numbers, through negative indexes, as well as the trailing zeros that were stripped.
    return (i >= 0 && i < (int)d.digits.size()) ? d.digits[(size_t)i] : '0';
}

std::string FixedBody(Decimal d, int precision, bool alt)
{
    // Turns decimals into a count of significant digits: 3.14159 has exp10 1, so two decimals keep
    // 1 + 2 digits, "314".
    if (!d.IsZero())
        RoundTo(d, d.exp10 + precision);
    std::string s;
    // Tested after rounding, which can turn a small value into zero or raise 0.6 to 1.
    if (d.IsZero() || d.exp10 <= 0) {
        s = "0";
    } else {
        for (int i = 0; i < d.exp10; ++i)
            s += DigitAt(d, i);
    }
    if (precision > 0 || alt)
        s += '.';
    // Index of the first decimal. For 0.05 it is -1, so "%.2f" reads '0' at -1 and '5' at 0,
    // giving "0.05".
    int first = d.IsZero() ? 1 : d.exp10;
    for (int i = 0; i < precision; ++i)
        s += d.IsZero() ? '0' : DigitAt(d, first + i);
    return s;
}

std::string ExponentBody(Decimal d, int precision, bool alt, bool upper)
{
    int exponent = 0;
    if (!d.IsZero()) {
        RoundTo(d, precision + 1);
        // Read after rounding, because a carry can raise it: 9.996 with two decimals becomes
        // "1.00e+001".
        exponent = d.exp10 - 1;
    }
    std::string s(1, DigitAt(d, 0));
    if (precision > 0 || alt)
        s += '.';
    // The digit at index 0 is already out, so the decimals start at index 1.
    for (int i = 1; i <= precision; ++i)
        s += DigitAt(d, i);
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%c%c%03d", upper ? 'E' : 'e', exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    return s + buf;
}

void RemoveFractionZeros(std::string& s)
{
    size_t dot = s.find('.');
    // Without a point the zeros belong to the whole number, so "100" must stay as it is.
    if (dot == std::string::npos)
        return;
    // The exponent is set aside first, since its own zeros would end the search too early:
    // "1.500e+010" is cut to "1.5" and then gets "e+010" back.
    size_t expPos = s.find_first_of("eE", dot);
    std::string tail = expPos == std::string::npos ? std::string() : s.substr(expPos);
    std::string head = s.substr(0, expPos);
    size_t last = head.find_last_not_of('0');
    // Only zeros followed the point, so the point goes as well.
    if (last == dot)
        head.resize(dot);
    else
        head.resize(last + 1);
    s = head + tail;
}

// The runtime writes infinities and NaNs as "1.#INF", "1.#QNAN", "1.#SNAN" or "1.#IND" and treats the
// text after the point like digits: padded with zeros to the precision, or cut to it and "rounded"
// (a cut-off character from '5' up increments the last kept one: "%.2f" gives "1.#J").
std::string NonFiniteBody(double value, uint64_t bits, char conv, int precision, bool alt)
{
    std::string frac;
    if (std::isinf(value))
        frac = "#INF";
    else if (bits == 0xFFF8000000000000ull)
        frac = "#IND";
    else if ((bits & (1ull << 51)) == 0)
        frac = "#SNAN";
    else
        frac = "#QNAN";
    // Setting bit 0x20 turns an ASCII capital into lower case, so E and G share the tests below.
    char lower = (char)(conv | 0x20);
    if (lower == 'g') {
        int p = precision < 0 ? 6 : (precision == 0 ? 1 : precision);
        // For g the precision counts significant digits, and the leading "1" uses one of them.
        precision = p - 1;
    } else if (precision < 0) {
        precision = 6;
    }
    if ((int)frac.size() < precision) {
        // Plain "%f" of infinity has precision 6, so "#INF" grows to "#INF00" and the text is
        // "1.#INF00".
        frac.append((size_t)(precision - (int)frac.size()), '0');
    } else if ((int)frac.size() > precision) {
        char next = frac[(size_t)precision];
        frac.resize((size_t)precision);
        if (next >= '5' && precision > 0)
            frac[(size_t)precision - 1]++;
    }
    std::string s = precision > 0 ? "1." + frac : "1";
    if (lower == 'e')
        s += (conv == 'E') ? "E+000" : "e+000";
    // Removes the padding again: "%g" first builds "1.#INF0" and ends with "1.#INF".
    if (lower == 'g' && !alt)
        RemoveFractionZeros(s);
    return s;
}

void EmitFloat(std::string& out, const Spec& spec, char conv, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    // Taken from the bit itself rather than from a comparison with zero, so negative zero prints
    // its minus sign.
    bool negative = (bits >> 63) != 0;
    std::string prefix = negative ? "-" : (spec.plus ? "+" : (spec.space ? " " : ""));
    int precision = spec.precision;
    std::string body;
    if (!std::isfinite(value)) {
        if (bits == 0xFFF8000000000000ull)
            prefix = "-";
        EmitField(out, spec, prefix, NonFiniteBody(value, bits, conv, precision, spec.alt),
                  spec.zero && !spec.left);
        return;
    }
    Decimal d = ToDecimal(std::fabs(value));
    switch (conv) {
    case 'f':
        body = FixedBody(d, precision < 0 ? 6 : precision, spec.alt);
        break;
    case 'e':
    case 'E':
        body = ExponentBody(d, precision < 0 ? 6 : precision, spec.alt, conv == 'E');
        break;
    default: { // g, G
        int p = precision < 0 ? 6 : (precision == 0 ? 1 : precision);
        Decimal r = d;
        int x = 0;
        // %g picks its style by the exponent after rounding to p digits. With the default 6,
        // 999999.5 rounds up to 1000000, so x is 6 and the result is "1e+006" rather than fixed
        // notation.
        if (!r.IsZero()) {
            RoundTo(r, p);
            x = r.exp10 - 1;
        }
        if (x < -4 || x >= p)
            body = ExponentBody(d, p - 1, spec.alt, conv == 'G');
        else
            body = FixedBody(d, p - 1 - x, spec.alt);
        if (!spec.alt)
            RemoveFractionZeros(body);
        break;
    }
    }
    EmitField(out, spec, prefix, body, spec.zero && !spec.left);
}

// ---- strings ----------------------------------------------------------------------------

void EmitText(std::string& out, const Spec& spec, const char* text, size_t len)
{
    // For text the precision is an upper limit on the length and never pads.
    if (spec.precision >= 0 && (size_t)spec.precision < len)
        len = (size_t)spec.precision;
    std::string body(text, len);
    // The zero flag applies to text too: "%05s" of "ab" gives "000ab".
    EmitField(out, spec, std::string(), body, spec.zero && !spec.left);
}

std::string Narrow(const WCHAR* w)
{
    std::string s;
    // Units below 0x100 keep their value as one byte; anything higher becomes '?'.
    for (; *w != 0; ++w)
        s += (*w < 0x100) ? (char)(unsigned char)*w : '?';
    return s;
}

int ReadNumber(const char*& p)
{
    long long v = 0;
    while (*p >= '0' && *p <= '9') {
        // Stops adding digits once v has nine of them, so the result is at most 999999999 and fits
        // an int. The remaining digits are still consumed, or they would be taken for the
        // conversion letter.
        if (v < 100000000)
            v = v * 10 + (*p - '0');
        ++p;
    }
    return (int)v;
}

} // namespace

CString AFXAPI AfxFormatV(LPCTSTR lpszFormat, va_list argList)
{
    std::string out;
    if (lpszFormat == NULL)
        return CString();
    va_list ap;
    // Arguments are read from a copy, so the caller's list keeps its position. The copy needs the
    // va_end at the bottom, which is why the loop is left by break and not by return.
    va_copy(ap, argList);
    const char* p = lpszFormat;
    while (*p != '\0') {
        if (*p != '%') {
            // Copies the whole run up to the next '%' or the end in one step.
            const char* q = std::strchr(p, '%');
            size_t n = q == NULL ? std::strlen(p) : (size_t)(q - p);
            out.append(p, n);
            p += n;
            continue;
        }
        ++p;
        Spec spec;
        // Flags may come in any order and may repeat. A leading '0' is taken here, so "%08d" sets
        // the zero flag and then reads width 8.
        for (;; ++p) {
            if (*p == '-')
                spec.left = true;
            else if (*p == '+')
                spec.plus = true;
            else if (*p == ' ')
                spec.space = true;
            else if (*p == '#')
                spec.alt = true;
            else if (*p == '0')
                spec.zero = true;
            else
                break;
        }
        if (*p == '*') {
            // Arguments for '*' come off the list in the order width, precision, value.
            int w = va_arg(ap, int);
            if (w < 0) {
                spec.left = true;
                // Negating INT32_MIN would overflow, so it counts as no width.
                w = (w == INT32_MIN) ? 0 : -w;
            }
            spec.width = w;
            ++p;
        } else {
            spec.width = ReadNumber(p);
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                int v = va_arg(ap, int);
                // A negative precision from the list means none was given, so the conversion uses
                // its default.
                spec.precision = v < 0 ? -1 : v;
                ++p;
            } else {
                // A point without digits reads as precision 0, so "%.f" prints no decimals.
                spec.precision = ReadNumber(p);
            }
        }
        switch (*p) {
        case 'h':
            ++p;
            spec.size = Size::Short;
            if (*p == 'h') {
                ++p;
                spec.size = Size::Char;
            }
            break;
        case 'l':
            ++p;
            spec.size = Size::Long32;
            if (*p == 'l') {
                ++p;
                spec.size = Size::Int64;
            }
            break;
        case 'L':
            ++p;
            spec.size = Size::LongDouble;
            break;
        case 'w':
            ++p;
            spec.size = Size::Wide;
            break;
        case 'I':
            ++p;
            // The second character is read only if the first one matched, so a format ending after
            // 'I' is not read past its terminator. A bare 'I' means pointer size.
            if (p[0] == '6' && p[1] == '4') {
                p += 2;
                spec.size = Size::Int64;
            } else if (p[0] == '3' && p[1] == '2') {
                p += 2;
                spec.size = Size::Long32;
            } else {
                spec.size = Size::Ptr;
            }
            break;
        default:
            break;
        }
        char conv = *p;
        // The format ended inside a specification: formatting stops, and the unfinished part
        // prints nothing, so "99%" gives "99".
        if (conv == '\0')
            break;
        ++p;
        switch (conv) {
        case 'd':
        case 'i': {
            int64_t v;
            switch (spec.size) {
            case Size::Int64:
                v = va_arg(ap, long long);
                break;
            case Size::Ptr:
                v = (int64_t)va_arg(ap, intptr_t);
                break;
            case Size::Short:
                // Variadic calls promote short and char to int, so an int must be read and then
                // narrowed: "%hd" of 65537 prints 1.
                v = (short)va_arg(ap, int);
                break;
            case Size::Char:
                v = (signed char)va_arg(ap, int);
                break;
            default:
                v = va_arg(ap, int);
                break;
            }
            // Negating in unsigned arithmetic also works for the lowest value, whose magnitude
            // 2^63 does not fit an int64_t.
            uint64_t mag = v < 0 ? (uint64_t)0 - (uint64_t)v : (uint64_t)v;
            EmitInteger(out, spec, conv, mag, v < 0);
            break;
        }
        case 'u':
        case 'x':
        case 'X':
        case 'o': {
            uint64_t v;
            switch (spec.size) {
            case Size::Int64:
                v = va_arg(ap, unsigned long long);
                break;
            case Size::Ptr:
                v = (uint64_t)va_arg(ap, uintptr_t);
                break;
            case Size::Short:
                // Narrowing drops the sign bits added by promotion, so "%hx" of -1 prints "ffff".
                v = (unsigned short)va_arg(ap, unsigned int);
                break;
            case Size::Char:
                v = (unsigned char)va_arg(ap, unsigned int);
                break;
            default:
                v = va_arg(ap, unsigned int);
                break;
            }
            EmitInteger(out, spec, conv, v, false);
            break;
        }
        case 'p': {
            uintptr_t v = (uintptr_t)va_arg(ap, void*);
            EmitInteger(out, spec, 'p', (uint64_t)v, false);
            break;
        }
        case 'c':
        case 'C': {
            int v = va_arg(ap, int);
            // Capital C is wide unless marked 'h'; small c is narrow unless marked 'l' or 'w'. The
            // %s branch follows the same rule.
            bool wide = conv == 'C' ? spec.size != Size::Short : (spec.size == Size::Long32 || spec.size == Size::Wide);
            char ch = wide ? (((unsigned)v & 0xFFFF) < 0x100 ? (char)(unsigned char)v : '?') : (char)v;
            EmitText(out, spec, &ch, 1); // like a one-character string: "%.0c" prints nothing
            break;
        }
        case 's':
        case 'S': {
            bool wide = conv == 'S' ? spec.size != Size::Short : (spec.size == Size::Long32 || spec.size == Size::Wide);
            if (wide) {
                const WCHAR* w = va_arg(ap, const WCHAR*);
                std::string s = w == NULL ? std::string("(null)") : Narrow(w);
                EmitText(out, spec, s.data(), s.size());
            } else {
                const char* s = va_arg(ap, const char*);
                if (s == NULL)
                    s = "(null)";
                // Only read as far as the precision allows: the text need not be terminated then.
                size_t len = spec.precision >= 0 ? strnlen(s, (size_t)spec.precision) : std::strlen(s);
                EmitText(out, spec, s, len);
            }
            break;
        }
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G': {
            // The type read must match the one passed: without 'L' the argument is taken as a
            // double, which is also what a float is promoted to.
            double v = spec.size == Size::LongDouble ? (double)va_arg(ap, long double) : va_arg(ap, double);
            EmitFloat(out, spec, conv, v);
            break;
        }
        // The pointer is still taken off the list, so later conversions read their own arguments.
        case 'n':
            // Writing through an argument pointer is never wanted from a format string.
            (void)va_arg(ap, void*);
            break;
        default:
            // '%%' and unknown conversions print the character itself, as the runtime does.
            out += conv;
            break;
        }
    }
    va_end(ap);
    // The length is passed along because "%c" with 0 can put a NUL inside the text.
    return CString(out.data(), (int)out.size());
}
