// Loads grid collections from untrusted archive bytes and reads brush, pen and font text forms.
// The first byte picks the reader; the rest is its input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <afx.h>

#include "CGXBrush.h"
#include "CGXCollMapDWordToString.h"
#include "CGXFont.h"
#include "CGXMapDWordToLong.h"
#include "CGXPen.h"
#include "CGXRangeList.h"
#include "CGXUserAttributeMap.h"

namespace {

// Runs one reader of type T over the bytes. The object is declared outside the try block, so after
// a failed load it is still destroyed with whatever it had read by then.
template <class T>
void LoadInto(const uint8_t* data, size_t size)
{
    std::vector<BYTE> copy(data, data + size);
    // The file works directly on the vector's buffer and does not own it, so the vector is
    // declared first and outlives it. Empty input is passed as a null buffer of length 0.
    CMemFile file(copy.empty() ? nullptr : copy.data(), (UINT)copy.size());
    T object;
    try {
        CArchive ar(&file, CArchive::load);
        object.Serialize(ar);
    } catch (CException* e) {
        e->Delete();
    }
}

void CheckRangeList(const uint8_t* data, size_t size)
{
    // Same loading steps as LoadInto, but the list is kept afterwards so that it can be edited,
    // queried and copied, even when loading stopped part way.
    std::vector<BYTE> copy(data, data + size);
    CMemFile file(copy.empty() ? nullptr : copy.data(), (UINT)copy.size());
    CGXRangeList list;
    try {
        CArchive ar(&file, CArchive::load);
        list.Serialize(ar);
    } catch (CException* e) {
        e->Delete();
    }
    // Whatever was loaded must survive the list operations.
    list.InsertRows(3, 2);
    list.RemoveCols(1, 4, 100);
    list.AdjustForMovedRows(2, 5, 9, 50);
    CDWordArray s, e;
    list.GetRowSpans(1000, s, e, FALSE);
    list.GetColSpans(1000, s, e, TRUE);
    CGXRangeList copyList;
    copyList.Assign(list);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The remainder is 0 to 6, so a first byte of 13 gives 6 and reaches the default case, the
    // font reader.
    const uint8_t kind = data[0] % 7;
    data++;
    size--;
    // The copy supplies the terminating zero that the raw bytes lack. Readers given c_str() see
    // the text only up to its first zero byte.
    const std::string text(reinterpret_cast<const char*>(data), size);
    switch (kind) {
    case 0:
        CheckRangeList(data, size);
        break;
    case 1:
        LoadInto<CGXMapDWordToLong>(data, size);
        break;
    case 2:
        LoadInto<CGXCollMapDWordToString>(data, size);
        break;
    case 3:
        LoadInto<CGXUserAttributeMap>(data, size);
        break;
    case 4: {
        CGXBrush b;
        b.SetDescription(text.c_str());
        b.GetDescription();
        break;
    }
    case 5: {
        CGXPen p(text.c_str());
        p.GetDescription();
        break;
    }
    default: {
        CGXFont f(text.c_str());
        f.GetDescription();
        f.GetLogFont();
        break;
    }
    }
    return 0;
}
