// The styles block as another process may put it on the clipboard: any bytes are read without a
// crash, a leak or a read past the block, and a block read is of the size it claims.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "GXClipboardStyles.h"
#include "GXGridEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_bStarted = (GXStartGridEngine(), true); // styles get their archive form
    (void)s_bStarted;
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), (UINT)bytes.size());
    CArchive ar(&file, CArchive::load);
    DWORD nRows = 0, nCols = 0;
    CObArray styles;
    if (GXReadClipboardStyles(ar, nRows, nCols, styles)) {
        if ((unsigned long long)styles.GetSize() != (unsigned long long)nRows * nCols)
            __builtin_trap();
        GXFreeClipboardStyles(styles);
    }
    ar.Abort();
    return 0;
}
