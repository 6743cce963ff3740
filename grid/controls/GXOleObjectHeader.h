// The header in front of an embedded object's bytes, as a database long-binary field stores it
// (little-endian): signature 0x1C15, header size, object type, friendly-name length, class-name
// length, friendly-name offset, class-name offset, then the two names. The class name (a ProgID)
// names the server; the object stream runs from the end of the class name to 4 bytes before the end
// of the data, the last 4 bytes being a trailer outside it. The bytes come from cell data, so every
// length and offset is checked before use.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

constexpr unsigned short GX_OLE_HEADER_SIGNATURE = 0x1C15;
constexpr size_t GX_OLE_HEADER_FIXED = 16;   // the seven numbers before the names
constexpr size_t GX_OLE_HEADER_BLOCK = 120;  // the block the header is built in
constexpr size_t GX_OLE_TRAILER = 4;
constexpr unsigned long GX_OLE_OBJECT_EMBEDDED = 2;

struct GXOleObjectHeader {
    unsigned long nObjectType = 0;
    std::string strFriendlyName;
    std::string strClassName;  // without its terminating zero
    size_t nStreamOffset = 0;  // the object stream: [nStreamOffset, nStreamOffset + nStreamLength)
    size_t nStreamLength = 0;
};

// Reads the header of `size` bytes of object data. FALSE when the signature is wrong, a name lies
// outside the header or the header outside the data, the class name is empty or not text, or no
// room is left for the trailer.
bool GXReadOleObjectHeader(const unsigned char* pData, size_t size, GXOleObjectHeader& header);

// The header for an object of the class, its friendly name cut to what the block holds; empty when
// the class name itself does not fit the block or is empty. Names are stored with a terminating zero.
std::vector<unsigned char> GXWriteOleObjectHeader(const std::string& strClassName, const std::string& strFriendlyName,
                                                  unsigned long nObjectType = GX_OLE_OBJECT_EMBEDDED);
