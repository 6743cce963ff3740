// Reads any bytes as an OLE object header: whatever it accepts lies within the data.
#include <cstdint>
#include <cstdlib>

#include "GXOleObjectHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GXOleObjectHeader h;
    if (GXReadOleObjectHeader(data, size, h)) {
        if (h.nStreamOffset > size || h.nStreamLength > size - h.nStreamOffset || h.strClassName.empty())
            std::abort();
        volatile unsigned sum = 0;
        for (size_t i = 0; i < h.nStreamLength; ++i)
            sum += data[h.nStreamOffset + i];
    }
    return 0;
}
