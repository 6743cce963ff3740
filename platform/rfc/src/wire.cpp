/*
 * Turns messages, connect strings and field values into bytes or text and back. Each Encode builds
 * a payload with Writer, and the matching Decode reads it with Reader in the same order, so a
 * change to one side needs the same change to the other. Payloads travel behind a fixed frame
 * header that has its own pair of functions. The field functions convert between the text carried
 * in messages and the fixed-length fields in the caller's memory. The code keeps no global state.
 */
#include "qelrfc/wire.h"

#include "qelrfc/rfc.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qelrfc {
namespace {

// Numbers are little-endian, strings carry their length in front, and lists their count. There are
// no tags or padding, so the order of the calls is the format.
class Writer {
public:
    void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    // Shifting instead of copying memory makes the bytes the same on any machine: 258 is written
    // as 02 01 00 00.
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    // The length is in bytes and there is no terminator, so a string may contain NUL: "ab" becomes
    // 02 00 00 00 61 62.
    void Str(const std::string& s) {
        U32(static_cast<uint32_t>(s.size()));
        out_ += s;
    }
    void Error(const WireError& e) {
        U32(static_cast<uint32_t>(e.group));
        Str(e.key);
        Str(e.message);
    }
    // The leading byte tells Reader::Value which form follows: 0 for one text, 1 for a count and
    // name/value pairs.
    void Value(const WireValue& v) {
        U8(v.structured ? 1 : 0);
        if (!v.structured) {
            Str(v.text);
            return;
        }
        U32(static_cast<uint32_t>(v.fields.size()));
        for (const auto& f : v.fields) {
            Str(f.first);
            Str(f.second);
        }
    }
    void Params(const std::vector<WireParam>& ps) {
        U32(static_cast<uint32_t>(ps.size()));
        for (const auto& p : ps) {
            Str(p.name);
            Value(p.value);
        }
    }
    void Tables(const std::vector<WireTable>& ts) {
        U32(static_cast<uint32_t>(ts.size()));
        for (const auto& t : ts) {
            Str(t.name);
            U32(static_cast<uint32_t>(t.columns.size()));
            for (const auto& c : t.columns) Str(c);
            U32(static_cast<uint32_t>(t.rows.size()));
            // The number of cells in a row is not sent; the reader takes it from the columns.
            // Short rows are therefore filled with empty strings and extra cells are dropped, or
            // everything after them would be misread.
            for (const auto& r : t.rows)
                for (size_t i = 0; i < t.columns.size(); ++i) Str(i < r.size() ? r[i] : std::string());
        }
    }
    void Pairs(const std::vector<NameValue>& ps) {
        U32(static_cast<uint32_t>(ps.size()));
        for (const auto& p : ps) {
            Str(p.first);
            Str(p.second);
        }
    }
    // Moves the buffer out, so the writer is finished after this call.
    std::string Take() { return std::move(out_); }

private:
    std::string out_;
};

// Every read checks the remaining length; a count is accepted only when the remaining bytes
// could hold that many minimal items, so a forged count cannot make us allocate much.
class Reader {
public:
    // Reads from the caller's buffer without copying it, so the buffer must outlive the reader.
    // After a false the position may be in the middle of an item, and reading must stop.
    Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    bool U8(uint8_t& v) {
        if (n_ < 1) return false;
        v = *p_++;
        --n_;
        return true;
    }
    bool U32(uint32_t& v) {
        if (n_ < 4) return false;
        v = uint32_t(p_[0]) | uint32_t(p_[1]) << 8 | uint32_t(p_[2]) << 16 | uint32_t(p_[3]) << 24;
        p_ += 4;
        n_ -= 4;
        return true;
    }
    bool Str(std::string& s) {
        uint32_t len;
        // The length is compared with what remains after its own four bytes, before anything is
        // allocated.
        if (!U32(len) || len > n_) return false;
        s.assign(reinterpret_cast<const char*>(p_), len);
        p_ += len;
        n_ -= len;
        return true;
    }
    // With 100 bytes left and min_item 8, a count of 12 passes and 13 is refused. A min_item of 0
    // switches the test off, so the caller has to limit the count itself.
    bool Count(uint32_t& c, size_t min_item) {
        if (!U32(c)) return false;
        return min_item == 0 || c <= n_ / min_item;
    }
    bool Error(WireError& e) {
        uint32_t g;
        if (!U32(g)) return false;
        e.group = static_cast<int32_t>(g);
        return Str(e.key) && Str(e.message);
    }
    bool Value(WireValue& v) {
        uint8_t kind;
        if (!U8(kind) || kind > 1) return false;
        v.structured = kind == 1;
        if (!v.structured) return Str(v.text);
        uint32_t n;
        // The smallest pair is two empty strings, each with a length of four bytes.
        if (!Count(n, 8)) return false;
        v.fields.resize(n);
        for (auto& f : v.fields)
            if (!Str(f.first) || !Str(f.second)) return false;
        return true;
    }
    bool Params(std::vector<WireParam>& ps) {
        uint32_t n;
        // 4 bytes for an empty name, 1 for the kind and 4 for an empty text or a count of 0.
        if (!Count(n, 9)) return false;
        ps.resize(n);
        for (auto& p : ps)
            if (!Str(p.name) || !Value(p.value)) return false;
        return true;
    }
    bool Tables(std::vector<WireTable>& ts) {
        uint32_t n;
        // 4 bytes each for an empty name, the column count and the row count.
        if (!Count(n, 12)) return false;
        ts.resize(n);
        for (auto& t : ts) {
            uint32_t cols, rows;
            if (!Str(t.name) || !Count(cols, 4)) return false;
            t.columns.resize(cols);
            for (auto& c : t.columns)
                if (!Str(c)) return false;
            // A row takes at least 4 bytes for each column, so with 3 columns the rest must hold
            // 12 bytes a row. With no columns the count is unchecked here, and the next line
            // refuses any rows before the resize.
            if (!Count(rows, cols ? 4 * size_t(cols) : 0)) return false;
            if (cols == 0 && rows > 0) return false; // rows without columns carry nothing
            t.rows.resize(rows);
            for (auto& r : t.rows) {
                r.resize(cols);
                for (auto& cell : r)
                    if (!Str(cell)) return false;
            }
        }
        return true;
    }
    bool Pairs(std::vector<NameValue>& ps) {
        uint32_t n;
        if (!Count(n, 8)) return false;
        ps.resize(n);
        for (auto& p : ps)
            if (!Str(p.first) || !Str(p.second)) return false;
        return true;
    }
    // The Decode functions end with this test, so a payload with bytes left over is refused as a
    // whole.
    bool End() const { return n_ == 0; }

private:
    const uint8_t* p_;
    size_t n_;
};

} // namespace

// Three fixed bytes, the type, then the payload length in little-endian order: eight bytes in all,
// not counting the header in the length.
void EncodeFrameHeader(MsgType type, uint32_t length, uint8_t out[kFrameHeaderSize]) {
    out[0] = kWireMagic0;
    out[1] = kWireMagic1;
    out[2] = kWireVersion;
    out[3] = static_cast<uint8_t>(type);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>((length >> (8 * i)) & 0xFF);
}

bool DecodeFrameHeader(const uint8_t in[kFrameHeaderSize], FrameHeader& header) {
    if (in[0] != kWireMagic0 || in[1] != kWireMagic1 || in[2] != kWireVersion) return false;
    // Tested before the cast, so that header.type holds one of the five message types.
    if (in[3] < 1 || in[3] > 5) return false;
    header.type = static_cast<MsgType>(in[3]);
    header.length = uint32_t(in[4]) | uint32_t(in[5]) << 8 | uint32_t(in[6]) << 16 | uint32_t(in[7]) << 24;
    // The header is already filled in when a too long payload is refused, so use it only after
    // true.
    return header.length <= kMaxPayload;
}

// Writes the same bytes as Writer::U32, for callers that build a payload directly in their own
// string.
void AppendU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void AppendStr(std::string& out, const char* data, size_t size) {
    AppendU32(out, static_cast<uint32_t>(size));
    out.append(data, size);
}

// Appends the count and the parameters exactly as they stand inside a CallRequest or CallReply.
void AppendParams(std::string& out, const std::vector<WireParam>& params) {
    Writer w;
    w.Params(params);
    out += w.Take();
}

std::string Encode(const LogonRequest& m) {
    Writer w;
    w.Str(m.connect_string);
    w.Str(m.own_host);
    return w.Take();
}

std::string Encode(const LogonReply& m) {
    Writer w;
    // The status comes first because it decides what follows: an error for any status but
    // kStatusOk, otherwise the attributes.
    w.U32(m.status);
    if (m.status != kStatusOk)
        w.Error(m.error);
    else
        w.Pairs(m.attributes);
    return w.Take();
}

std::string Encode(const CallRequest& m) {
    Writer w;
    w.Str(m.function);
    w.Params(m.params);
    w.Tables(m.tables);
    return w.Take();
}

std::string Encode(const CallReply& m) {
    Writer w;
    w.U32(m.status);
    if (m.status != kStatusOk) {
        w.Error(m.error);
    } else {
        w.Params(m.params);
        w.Tables(m.tables);
    }
    return w.Take();
}

// As with the other Decode functions, m may be partly filled when the result is false and must not
// be used then.
bool Decode(const uint8_t* data, size_t size, LogonRequest& m) {
    Reader r(data, size);
    return r.Str(m.connect_string) && r.Str(m.own_host) && r.End();
}

bool Decode(const uint8_t* data, size_t size, LogonReply& m) {
    Reader r(data, size);
    // An unknown status is refused, since it would not be clear which body follows.
    if (!r.U32(m.status) || m.status > kStatusError) return false;
    if (m.status != kStatusOk) return r.Error(m.error) && r.End();
    return r.Pairs(m.attributes) && r.End();
}

bool Decode(const uint8_t* data, size_t size, CallRequest& m) {
    Reader r(data, size);
    return r.Str(m.function) && r.Params(m.params) && r.Tables(m.tables) && r.End();
}

bool Decode(const uint8_t* data, size_t size, CallReply& m) {
    Reader r(data, size);
    if (!r.U32(m.status) || m.status > kStatusError) return false;
    if (m.status != kStatusOk) return r.Error(m.error) && r.End();
    return r.Params(m.params) && r.Tables(m.tables) && r.End();
}

// ---- connect strings

bool ParseConnectString(const std::string& text, std::vector<NameValue>& pairs, std::string& error) {
    // Reads key=value pairs separated by blanks: a=1 b="x ""y""" gives A with 1 and B with x "y".
    // Repeated keys are all kept in their order. On an error, pairs still holds those read before
    // it.
    pairs.clear();
    size_t i = 0, n = text.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (true) {
        while (i < n && blank(text[i])) ++i;
        if (i >= n) break;
        size_t key_start = i;
        while (i < n && text[i] != '=' && !blank(text[i])) ++i;
        // The '=' must follow the key directly, so "a =1" is an error. In "a= 1" A gets an empty
        // value, and the 1 is then reported as a key without '='.
        if (i >= n || text[i] != '=') {
            error = "missing '=' after " + text.substr(key_start, i - key_start);
            return false;
        }
        std::string key = text.substr(key_start, i - key_start);
        if (key.empty()) {
            error = "empty key";
            return false;
        }
        // Keys are stored in upper case, so lookups must use upper case. The cast is needed
        // because toupper is undefined for negative char values.
        for (auto& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        ++i; // '='
        std::string value;
        // Only a quote right after the '=' starts a quoted value. In an unquoted value quotes and
        // '=' are plain characters, so a=b=c gives A the value b=c.
        if (i < n && text[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                if (text[i] == '"') {
                    // A doubled quote stands for one quote character; a single one ends the value.
                    if (i + 1 < n && text[i + 1] == '"') {
                        value += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += text[i++];
            }
            if (!closed) {
                error = "unterminated quote in " + key;
                return false;
            }
            // A blank or the end must follow the closing quote, so a="x"b=1 is refused instead of
            // being split by guesswork.
            if (i < n && !blank(text[i])) {
                error = "text after closing quote of " + key;
                return false;
            }
        } else {
            while (i < n && !blank(text[i])) value += text[i++];
        }
        pairs.emplace_back(std::move(key), std::move(value));
    }
    return true;
}

// The counterpart of the quoted form in ParseConnectString: x "y" becomes "x ""y""" and parses
// back to the same value. A value that needs no quotes is returned unchanged.
std::string QuoteConnectValue(const std::string& value) {
    bool needs = value.empty();
    for (char c : value)
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '=' || c == '"') needs = true;
    if (!needs) return value;
    std::string out = "\"";
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// Compares case exactly, and the first of several equal keys wins. The pointer refers into pairs
// and is valid only while the vector is unchanged.
const std::string* FindPair(const std::vector<NameValue>& pairs, const std::string& key) {
    for (const auto& p : pairs)
        if (p.first == key) return &p.second;
    return nullptr;
}

std::string StripRouter(const std::string& host) {
    // Searching from the end keeps only what follows the last "/H/": "/H/r1/H/h2" gives "h2". A
    // host without it is returned as it is.
    size_t pos = host.rfind("/H/");
    if (pos == std::string::npos) return host;
    return host.substr(pos + 3);
}

// ---- field values

namespace {

// Stores the low bytes of v, lowest first, whatever the machine's byte order or the alignment of
// dst.
void PutLE(uint8_t* dst, uint64_t v, unsigned bytes) {
    for (unsigned i = 0; i < bytes; ++i) dst[i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

uint64_t GetLE(const uint8_t* src, unsigned bytes) {
    uint64_t v = 0;
    // The value is widened before the shift, as shifting by 32 or more would be undefined for an
    // int. bytes may be at most 8.
    for (unsigned i = 0; i < bytes; ++i) v |= uint64_t(src[i]) << (8 * i);
    return v;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// strtoll's reading (leading blanks, a sign, digits, saturated) without the C library: the
// runtime's own parser is slow under Wine and reads through the locale.
long long ParseInteger(const char* p, size_t n) {
    size_t i = 0;
    while (i < n && IsBlank(p[i])) ++i;
    bool negative = false;
    if (i < n && (p[i] == '+' || p[i] == '-')) negative = p[i++] == '-';
    unsigned long long v = 0;
    // The negative side reaches one further, as in two's complement.
    const unsigned long long limit = negative ? 9223372036854775808ull : 9223372036854775807ull;
    for (; i < n && p[i] >= '0' && p[i] <= '9'; ++i) {
        unsigned d = static_cast<unsigned>(p[i] - '0');
        // Tests before multiplying so that v cannot overflow. For a positive number with v at
        // 922337203685477580, a next digit 7 still fits, while 8 is over the limit and saturates.
        if (v > (limit - d) / 10) {
            v = limit;
            break;
        }
        v = v * 10 + d;
    }
    // Negating in unsigned arithmetic also covers the smallest value, whose magnitude does not fit
    // a long long. Text without digits gives 0.
    return negative ? static_cast<long long>(0 - v) : static_cast<long long>(v);
}

// strtod's reading in the C locale, whatever locale the program has set.
double ParseDouble(const char* p, size_t n) {
    size_t i = 0;
    while (i < n && IsBlank(p[i])) ++i;
    // from_chars does not accept a leading plus, so it is skipped. Before a minus it stays, so
    // that "+-5" fails and gives 0 instead of -5.
    if (i < n && p[i] == '+' && i + 1 < n && p[i + 1] != '-') ++i;
    double d = 0;
    auto r = std::from_chars(p + i, p + n, d);
    // from_chars leaves d unchanged for numbers too large or too small, so strtod supplies the
    // infinity or the value near zero. The copy ends where the number ends and gives strtod its
    // terminator.
    if (r.ec == std::errc::result_out_of_range) {
        std::string copy(p + i, static_cast<size_t>(r.ptr - (p + i)));
        d = std::strtod(copy.c_str(), nullptr);
    } else if (r.ec != std::errc()) {
        d = 0;
    }
    return d;
}

// Always fills the whole field: "AB" in 4 characters becomes "AB" and two pads, and "ABCDE" is cut
// to "ABCD". No terminator is written.
void CopyPadded(const char* text, size_t size, uint8_t* field, unsigned length, char pad) {
    unsigned n = static_cast<unsigned>(std::min<size_t>(size, length));
    std::memcpy(field, text, n);
    std::memset(field + n, pad, length - n);
}

} // namespace

void InitialField(unsigned type, uint8_t* field, unsigned length) {
    switch (type) {
    case RFCTYPE_CHAR: std::memset(field, ' ', length); break;
    case RFCTYPE_DATE:
    case RFCTYPE_TIME:
    case RFCTYPE_NUM: std::memset(field, '0', length); break;
    case RFCTYPE_BCD:
        std::memset(field, 0, length);
        // The low nibble of the last byte is the sign, and 0x0C is plus; a zero of three bytes is
        // 00 00 0C.
        if (length) field[length - 1] = 0x0C;
        break;
    default: std::memset(field, 0, length); break;
    }
}

std::string FieldToText(unsigned type, const uint8_t* field, unsigned length) {
    switch (type) {
    case RFCTYPE_CHAR:
    case RFCTYPE_DATE:
    case RFCTYPE_TIME:
    case RFCTYPE_NUM: {
        std::string s(reinterpret_cast<const char*>(field), length);
        // Text ends at the first NUL, so a field that the caller filled with a C string gives no
        // bytes from behind it.
        size_t nul = s.find('\0');
        if (nul != std::string::npos) s.resize(nul);
        // Only CHAR loses trailing blanks; leading blanks stay, and NUM keeps its leading zeros.
        if (type == RFCTYPE_CHAR) {
            size_t end = s.find_last_not_of(' ');
            s.resize(end == std::string::npos ? 0 : end + 1);
        }
        return s;
    }
    case RFCTYPE_BYTE: {
        static const char hex[] = "0123456789ABCDEF";
        std::string s;
        for (unsigned i = 0; i < length; ++i) {
            s += hex[field[i] >> 4];
            s += hex[field[i] & 15];
        }
        return s;
    }
    case RFCTYPE_BCD: {
        // Unscaled integer: the digits of all nibbles but the sign, leading zeros dropped.
        std::string digits;
        for (unsigned i = 0; i < length; ++i) {
            int hi = field[i] >> 4, lo = field[i] & 15;
            // A nibble above 9 is not a digit and is read as 9, so the result holds only digits.
            digits += static_cast<char>('0' + (hi > 9 ? 9 : hi));
            // The low nibble of the last byte is left out because it holds the sign: 12 3C gives
            // 123 and 12 3D gives -123.
            if (i + 1 < length) digits += static_cast<char>('0' + (lo > 9 ? 9 : lo));
        }
        size_t first = digits.find_first_not_of('0');
        // Returning before the sign is looked at makes a negative zero plain "0". A field of
        // length 0 ends here too.
        if (first == std::string::npos) return "0";
        bool negative = length && ((field[length - 1] & 15) == 0x0D || (field[length - 1] & 15) == 0x0B);
        return (negative ? "-" : "") + digits.substr(first);
    }
    case RFCTYPE_FLOAT: {
        if (length < 8) return "0";
        uint64_t bits = GetLE(field, 8);
        double d;
        // Copying the bits is the defined way to reinterpret them as a double, and the field
        // itself may be unaligned.
        std::memcpy(&d, &bits, 8);
        char buf[64];
        // 17 significant digits are enough to get the identical double back, at the price of
        // longer text: 0.1 gives 0.10000000000000001.
        auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 17);
        return std::string(buf, r.ptr);
    }
    case RFCTYPE_INT:
        // The cast to the signed type of the same width restores the sign: FF FF FF FF gives -1. A
        // field too short for the number gives "0".
        return length < 4 ? "0" : std::to_string(static_cast<int32_t>(GetLE(field, 4)));
    case RFCTYPE_INT2:
        return length < 2 ? "0" : std::to_string(static_cast<int16_t>(GetLE(field, 2)));
    case RFCTYPE_INT1:
        // INT1 is unsigned, unlike the two larger integers: FF gives 255.
        return length < 1 ? "0" : std::to_string(static_cast<unsigned>(field[0]));
    default:
        return std::string();
    }
}

void TextToField(unsigned type, const std::string& text, uint8_t* field, unsigned length) {
    TextToField(type, text.data(), text.size(), field, length);
}

// Writes exactly length bytes whatever the text is. Text that does not fit or cannot be read is
// not reported, so a caller that cares must check it beforehand.
void TextToField(unsigned type, const char* text, size_t size, uint8_t* field, unsigned length) {
    switch (type) {
    case RFCTYPE_CHAR:
    case RFCTYPE_DATE:
    case RFCTYPE_TIME:
        CopyPadded(text, size, field, length, ' ');
        break;
    case RFCTYPE_NUM:
        // Right-aligned, zero-filled; a longer text keeps its low-order characters.
        if (size >= length) {
            // In a field of 3, "12345" becomes "345" and "7" becomes "007".
            std::memcpy(field, text + (size - length), length);
        } else {
            std::memset(field, '0', length - size);
            std::memcpy(field + (length - size), text, size);
        }
        break;
    case RFCTYPE_BYTE: {
        std::memset(field, 0, length);
        auto nibble = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return 0;
        };
        // "ABC" in 3 bytes gives AB C0 00: a missing last digit counts as 0 and bytes without text
        // stay 0. Characters that are not hex digits also count as 0.
        for (unsigned i = 0; i < length && 2 * size_t(i) < size; ++i) {
            int hi = nibble(text[2 * i]);
            int lo = 2 * size_t(i) + 1 < size ? nibble(text[2 * i + 1]) : 0;
            field[i] = static_cast<uint8_t>(hi << 4 | lo);
        }
        break;
    }
    case RFCTYPE_BCD: {
        if (length == 0) break;
        // Only a minus as the very first character counts; after a blank or behind the number it
        // is skipped like any other non-digit.
        bool negative = size > 0 && text[0] == '-';
        // The last 2 x length - 1 digits of the text, right-aligned; the sign in the last nibble.
        size_t slots = 2 * size_t(length) - 1;
        std::memset(field, 0, length);
        // With length 3 there are 5 slots. "-123" puts 3, 2 and 1 into slots 4, 3 and 2, and with
        // the sign the field is 00 12 3D.
        size_t slot = slots; // nibbles are numbered 0 .. slots-1 from the left
        for (size_t i = size; i > 0 && slot > 0; --i) {
            char c = text[i - 1];
            // A decimal point is skipped as well, so "1.5" is stored as 15. The text must already
            // have as many decimal places as the field is meant to have.
            if (c < '0' || c > '9') continue;
            --slot;
            uint8_t d = static_cast<uint8_t>(c - '0');
            // Even slots are the high nibble of their byte and odd ones the low nibble. The OR
            // relies on the field having been zeroed.
            field[slot / 2] |= slot % 2 ? d : static_cast<uint8_t>(d << 4);
        }
        field[length - 1] |= negative ? 0x0D : 0x0C;
        break;
    }
    case RFCTYPE_FLOAT: {
        if (length < 8) {
            std::memset(field, 0, length);
            break;
        }
        double d = ParseDouble(text, size);
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        PutLE(field, bits, 8);
        // A FLOAT field longer than 8 bytes gets zeros behind the number.
        std::memset(field + 8, 0, length - 8);
        break;
    }
    case RFCTYPE_INT:
    case RFCTYPE_INT2:
    case RFCTYPE_INT1: {
        unsigned bytes = type == RFCTYPE_INT ? 4 : type == RFCTYPE_INT2 ? 2 : 1;
        std::memset(field, 0, length);
        // A field too short for its type stays zero, which FieldToText reads back as "0".
        if (length < bytes) break;
        long long v = ParseInteger(text, size);
        // Only the low bytes are kept, so a number out of range wraps: 70000 in an INT2 is stored
        // as 4464. Negative numbers keep their two's complement form.
        PutLE(field, static_cast<uint64_t>(v), bytes);
        break;
    }
    default:
        // An unknown type gives zero bytes here and an empty string in FieldToText.
        std::memset(field, 0, length);
        break;
    }
}

} // namespace qelrfc
