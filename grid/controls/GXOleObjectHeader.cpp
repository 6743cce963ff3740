/*
 * Converts between the byte block in front of an embedded object and a GXOleObjectHeader. Both
 * directions go through small helpers that handle numbers byte by byte, so neither the host's byte
 * order nor the buffer's alignment matters. Reading checks the outer sizes first, then the names,
 * then the room for the stream; writing builds the header alone, and the caller supplies stream
 * and trailer.
 */
#include "GXOleObjectHeader.h"

#include <algorithm>

namespace {

unsigned Word(const unsigned char* p) { return p[0] | (p[1] << 8); }
unsigned long DWord(const unsigned char* p)
{
    // Each byte is widened before its shift; as a promoted int, a top byte of 0x80 or more would
    // shift into the sign bit.
    return (unsigned long)p[0] | ((unsigned long)p[1] << 8) | ((unsigned long)p[2] << 16) | ((unsigned long)p[3] << 24);
}
void PutWord(std::vector<unsigned char>& v, size_t at, size_t n)
{
    v[at] = (unsigned char)(n & 0xFF);
    v[at + 1] = (unsigned char)((n >> 8) & 0xFF);
}

// A stored name: `length` bytes at `offset`, within the header; the text ends at the first zero.
bool ReadName(const unsigned char* pData, size_t headerSize, size_t offset, size_t length, std::string& name)
{
    // Subtracting after the offset check cannot wrap. Only the header's size bounds the read, so
    // the caller must first have checked that against the data.
    if (offset < GX_OLE_HEADER_FIXED || offset > headerSize || length > headerSize - offset)
        return false;
    name.clear();
    for (size_t i = 0; i < length && pData[offset + i] != 0; ++i)
        name += (char)pData[offset + i];
    return true;
}

} // namespace

bool GXReadOleObjectHeader(const unsigned char* pData, size_t size, GXOleObjectHeader& header)
{
    if (pData == nullptr || size < GX_OLE_HEADER_FIXED || Word(pData) != GX_OLE_HEADER_SIGNATURE)
        return false;
    const size_t headerSize = Word(pData + 2);
    const size_t nameLength = Word(pData + 8), classLength = Word(pData + 10);
    const size_t nameOffset = Word(pData + 12), classOffset = Word(pData + 14);
    if (headerSize < GX_OLE_HEADER_FIXED || headerSize > size)
        return false;
    GXOleObjectHeader h;
    h.nObjectType = DWord(pData + 4);
    if (!ReadName(pData, headerSize, nameOffset, nameLength, h.strFriendlyName) ||
        !ReadName(pData, headerSize, classOffset, classLength, h.strClassName) || h.strClassName.empty())
        return false;
    // A ProgID is printable text without blanks.
    for (char c : h.strClassName)
        if ((unsigned char)c <= ' ' || (unsigned char)c >= 0x7F)
            return false;
    // Uses the stored length, not the text's, so the terminating zero is skipped too.
    const size_t streamStart = classOffset + classLength;
    if (size < GX_OLE_TRAILER || streamStart > size - GX_OLE_TRAILER)
        return false;
    h.nStreamOffset = streamStart;
    h.nStreamLength = size - GX_OLE_TRAILER - streamStart;
    // Assigned only here, so a failed read leaves the caller's header untouched.
    header = h;
    return true;
}

std::vector<unsigned char> GXWriteOleObjectHeader(const std::string& strClassName, const std::string& strFriendlyName,
                                                  unsigned long nObjectType)
{
    const size_t classLength = strClassName.size() + 1;
    if (strClassName.empty() || GX_OLE_HEADER_FIXED + classLength > GX_OLE_HEADER_BLOCK)
        return {};
    // The friendly name gets what the class name leaves of the block (none at all: length 0).
    const size_t room = GX_OLE_HEADER_BLOCK - GX_OLE_HEADER_FIXED - classLength;
    std::string friendly = strFriendlyName.substr(0, room > 0 ? room - 1 : 0);
    const size_t nameLength = room > 0 ? friendly.size() + 1 : 0;
    // The zero fill supplies both names' terminators, which the copies below do not write.
    std::vector<unsigned char> v(GX_OLE_HEADER_FIXED + nameLength + classLength, 0);
    PutWord(v, 0, GX_OLE_HEADER_SIGNATURE);
    PutWord(v, 2, v.size());
    v[4] = (unsigned char)(nObjectType & 0xFF);
    v[5] = (unsigned char)((nObjectType >> 8) & 0xFF);
    v[6] = (unsigned char)((nObjectType >> 16) & 0xFF);
    v[7] = (unsigned char)((nObjectType >> 24) & 0xFF);
    PutWord(v, 8, nameLength);
    PutWord(v, 10, classLength);
    PutWord(v, 12, GX_OLE_HEADER_FIXED);
    PutWord(v, 14, GX_OLE_HEADER_FIXED + nameLength);
    std::copy(friendly.begin(), friendly.end(), v.begin() + GX_OLE_HEADER_FIXED);
    std::copy(strClassName.begin(), strClassName.end(), v.begin() + GX_OLE_HEADER_FIXED + nameLength);
    return v;
}
