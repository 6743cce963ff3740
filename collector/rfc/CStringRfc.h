// A text with one conversion per RFC field representation. Every value the Collector exchanges
// with SAP is held as one; "-1" marks a value that was not collected.
//
// SetFrom... read a binary field and replace the text; StoreAs... write the text into a binary
// field and leave the text alone. Field lengths are in bytes; no operation writes outside the
// field it is given, whatever the length of the text.
#pragma once

#include <windows.h>

#include "qelafx/string.h"

#include <cstdint>
#include <string>

class CStringRfc : public CString {
public:
    CStringRfc() {}
    CStringRfc(LPCTSTR text) : CString(text) {}
    CStringRfc(const CString& text) : CString(text) {}
    CStringRfc(const CStringRfc& other) : CString(other) {}
    virtual ~CStringRfc() {}

    CStringRfc& operator=(const CStringRfc& other) {
        CString::operator=(other);
        return *this;
    }
    CStringRfc& operator=(const CString& other) {
        CString::operator=(other);
        return *this;
    }
    CStringRfc& operator=(LPCTSTR text) {
        CString::operator=(text);
        return *this;
    }

    virtual void SetFromChar(const char* field, unsigned length);
    virtual void SetFromChar1(const char* field);
    virtual void SetFromDate(const char* field);
    virtual void SetFromFloat(const double* value);
    virtual void SetFromInt(const int32_t* value);
    virtual void SetFromNum(const char* field, unsigned length);
    virtual void SetFromTime(const char* field);
    virtual void SetFromInt1(const uint8_t* value);
    virtual void SetFromInt2(const int16_t* value);
    virtual void SetFromByte(const uint8_t* field, unsigned length);
    virtual void SetFromBcd(const uint8_t* field, unsigned length, unsigned decimals);

    virtual void StoreAsChar(char* field, unsigned length) const;
    virtual void StoreAsDate(char* field) const;
    virtual void StoreAsFloat(double* value) const;
    virtual void StoreAsInt(int32_t* value) const;
    virtual void StoreAsNum(char* field, unsigned length) const;
    virtual void StoreAsTime(char* field) const;
    virtual void StoreAsInt1(uint8_t* value) const;
    virtual void StoreAsInt2(int16_t* value) const;
    virtual void StoreAsByte(uint8_t* field, unsigned length) const;
    virtual void StoreAsBcd(uint8_t* field, unsigned length, unsigned decimals) const;

    virtual void HexToBytes(LPCTSTR hex, uint8_t* out, unsigned length) const;
    virtual void BytesToHex(CString& out, const uint8_t* bytes, unsigned length) const;
    virtual void EncodeBcd(LPCTSTR text, uint8_t* out, unsigned length, unsigned decimals) const;
    virtual void DecodeBcd(CString& out, const uint8_t* bytes, unsigned length, unsigned decimals) const;

private:
    std::string Text() const;
    void Assign(const std::string& text);
    void Assign(const char* text, size_t size);
};
