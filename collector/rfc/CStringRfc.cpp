#include "CStringRfc.h"

#include "RfcFieldCodec.h"

std::string CStringRfc::Text() const { return std::string(static_cast<LPCTSTR>(*this), GetLength()); }

void CStringRfc::Assign(const std::string& text) {
    CString::operator=(CString(text.data(), static_cast<int>(text.size())));
}

void CStringRfc::SetFromChar(const char* field, unsigned length) { Assign(RfcFieldCodec::FromChar(field, length)); }
void CStringRfc::SetFromChar1(const char* field) { Assign(RfcFieldCodec::FromChar1(field)); }
void CStringRfc::SetFromDate(const char* field) { Assign(RfcFieldCodec::FromFixed(field, 8)); }
void CStringRfc::SetFromFloat(const double* value) { Assign(RfcFieldCodec::FromFloat(*value)); }
void CStringRfc::SetFromInt(const int32_t* value) { Assign(RfcFieldCodec::FromInt(*value)); }
void CStringRfc::SetFromNum(const char* field, unsigned length) { Assign(RfcFieldCodec::FromFixed(field, length)); }
void CStringRfc::SetFromTime(const char* field) { Assign(RfcFieldCodec::FromFixed(field, 6)); }
void CStringRfc::SetFromInt1(const uint8_t* value) { Assign(RfcFieldCodec::FromInt1(*value)); }
void CStringRfc::SetFromInt2(const int16_t* value) { Assign(RfcFieldCodec::FromInt2(*value)); }
void CStringRfc::SetFromByte(const uint8_t* field, unsigned length) {
    Assign(RfcFieldCodec::BytesToHex(field, length));
}
void CStringRfc::SetFromBcd(const uint8_t* field, unsigned length, unsigned decimals) {
    Assign(RfcFieldCodec::FromBcd(field, length, decimals));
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
