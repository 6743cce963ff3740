/*
 * Converts between the text this string holds and the binary or fixed-width fields of an RFC call.
 * The SetFrom methods decode a field through RfcFieldCodec and store the result with Assign; the
 * StoreAs methods hand a copy of the text to the codec, which writes the caller's field, and leave
 * the string unchanged. Lengths are those of the field in bytes, and the field must have that much
 * room.
 */
#include "CStringRfc.h"

#include "RfcFieldCodec.h"

#include <cstring>

// Built from pointer and length, so a zero character inside the text does not cut it short.
std::string CStringRfc::Text() const { return std::string(static_cast<LPCTSTR>(*this), GetLength()); }

void CStringRfc::Assign(const std::string& text) { Assign(text.data(), text.size()); }

// In place: the string keeps its buffer when the text fits, so reading line after line into the
// same row record makes no heap allocation per field.
void CStringRfc::Assign(const char* text, size_t size) {
    if (size == 0) {
        if (!IsEmpty()) {
            GetBuffer(0);
            ReleaseBuffer(0);
        }
        return;
    }
    // The source must not lie in this string's own buffer: GetBuffer may move that buffer, and the
    // copy would then read freed memory.
    char* p = GetBuffer(static_cast<int>(size));
    std::memcpy(p, text, size);
    ReleaseBuffer(static_cast<int>(size));
}

namespace {

// A buffer on the stack for the usual field, on the heap for a very long one.
class TextBuffer {
public:
    // The heap string stays empty when the size fits the stack array, and Data() chooses by that.
    // The stack array is not cleared, so only the length the codec returns tells where the text
    // ends.
    explicit TextBuffer(size_t size) : heap_(size > sizeof stack_ ? size : 0, '\0') {}
    char* Data() { return heap_.empty() ? stack_ : &heap_[0]; }

private:
    char stack_[RfcFieldCodec::kFloatText];
    std::string heap_;
};

} // namespace

void CStringRfc::SetFromChar(const char* field, unsigned length) {
    const char* text;
    // The codec returns a pointer and a length, so Assign makes the only copy needed here.
    size_t n = RfcFieldCodec::FromCharView(field, length, &text);
    Assign(text, n);
}
void CStringRfc::SetFromChar1(const char* field) { Assign(RfcFieldCodec::FromChar1(field)); }
// Eight characters, as in 20240131, read by the route of a numeric text field; StoreAsDate writes
// the same width as a character field.
void CStringRfc::SetFromDate(const char* field) { SetFromNum(field, 8); }
void CStringRfc::SetFromFloat(const double* value) {
    char buf[RfcFieldCodec::kFloatText];
    Assign(buf, RfcFieldCodec::FromFloatTo(*value, buf));
}
void CStringRfc::SetFromInt(const int32_t* value) {
    char buf[RfcFieldCodec::kIntText];
    Assign(buf, RfcFieldCodec::FromIntTo(*value, buf));
}
void CStringRfc::SetFromNum(const char* field, unsigned length) {
    const char* text;
    size_t n = RfcFieldCodec::FromFixedView(field, length, &text);
    Assign(text, n);
}
void CStringRfc::SetFromTime(const char* field) { SetFromNum(field, 6); }
// The byte is unsigned, so 0xFF reads as "255", whereas SetFromInt2 takes a signed value and
// 0xFFFF reads as "-1".
void CStringRfc::SetFromInt1(const uint8_t* value) {
    char buf[RfcFieldCodec::kIntText];
    Assign(buf, RfcFieldCodec::FromIntTo(*value, buf));
}
void CStringRfc::SetFromInt2(const int16_t* value) {
    char buf[RfcFieldCodec::kIntText];
    Assign(buf, RfcFieldCodec::FromIntTo(*value, buf));
}
void CStringRfc::SetFromByte(const uint8_t* field, unsigned length) {
    // Two hex digits per byte: a 16-byte field needs 32 characters.
    TextBuffer buf(2 * size_t(length));
    Assign(buf.Data(), RfcFieldCodec::BytesToHexTo(field, length, buf.Data()));
}
void CStringRfc::SetFromBcd(const uint8_t* field, unsigned length, unsigned decimals) {
    // Packed numbers hold two digits per byte except the last, whose low half is the sign. Three
    // bytes thus carry five digits, and 2 * 3 + 2 = 8 characters have room for those, a minus sign
    // and a decimal point, as in "-123.45".
    TextBuffer buf(2 * size_t(length) + 2);
    Assign(buf.Data(), RfcFieldCodec::FromBcdTo(field, length, decimals, buf.Data()));
}

void CStringRfc::StoreAsChar(char* field, unsigned length) const { RfcFieldCodec::ToChar(Text(), field, length); }
void CStringRfc::StoreAsDate(char* field) const { RfcFieldCodec::ToChar(Text(), field, 8); }
void CStringRfc::StoreAsFloat(double* value) const { *value = RfcFieldCodec::ToFloat(Text()); }
void CStringRfc::StoreAsInt(int32_t* value) const { *value = RfcFieldCodec::ToInt(Text()); }
void CStringRfc::StoreAsNum(char* field, unsigned length) const { RfcFieldCodec::ToNum(Text(), field, length); }
void CStringRfc::StoreAsTime(char* field) const { RfcFieldCodec::ToChar(Text(), field, 6); }
void CStringRfc::StoreAsInt1(uint8_t* value) const { *value = RfcFieldCodec::ToInt1(Text()); }
void CStringRfc::StoreAsInt2(int16_t* value) const { *value = RfcFieldCodec::ToInt2(Text()); }
void CStringRfc::StoreAsByte(uint8_t* field, unsigned length) const { RfcFieldCodec::HexToBytes(Text(), field, length); }
void CStringRfc::StoreAsBcd(uint8_t* field, unsigned length, unsigned decimals) const {
    RfcFieldCodec::EncodeBcd(Text(), field, length, decimals);
}

// This and the three methods below work on their arguments alone and neither read nor change the
// string's own text. A null input text counts as empty.
void CStringRfc::HexToBytes(LPCTSTR hex, uint8_t* out, unsigned length) const {
    RfcFieldCodec::HexToBytes(hex ? hex : "", out, length);
}
void CStringRfc::BytesToHex(CString& out, const uint8_t* bytes, unsigned length) const {
    out = RfcFieldCodec::BytesToHex(bytes, length).c_str();
}
void CStringRfc::EncodeBcd(LPCTSTR text, uint8_t* out, unsigned length, unsigned decimals) const {
    RfcFieldCodec::EncodeBcd(text ? text : "", out, length, decimals);
}
void CStringRfc::DecodeBcd(CString& out, const uint8_t* bytes, unsigned length, unsigned decimals) const {
    out = RfcFieldCodec::DecodeBcd(bytes, length, decimals).c_str();
}
