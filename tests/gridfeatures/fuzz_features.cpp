// Loads styles, fonts, brushes, pens and the span pools from untrusted archive bytes, and parses
// untrusted date, time and number texts. The first byte picks the reader; the rest is its input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <afx.h>

#include "CGXDelayedRangePool.h"
#include "CGXFeatureGlobals.h"
#include "CGXGridGlobals.h"
#include "CGXNoOleDateTimeImp.h"
#include "CGXNumberFormattingImp.h"
#include "CGXSpanCellPool.h"
#include "CGXStyle.h"
#include "CGXStyleSerializeImp.h"

namespace {

template <class F>
void WithArchive(const uint8_t* data, size_t size, F read)
{
    std::vector<BYTE> copy(data, data + size);
    CMemFile file(copy.empty() ? nullptr : copy.data(), (UINT)copy.size());
    try {
        CArchive ar(&file, CArchive::load);
        read(ar);
    } catch (CException* e) {
        e->Delete();
    }
}

// A loaded style must store again and compare with itself.
void Style(const uint8_t* data, size_t size)
{
    CGXStyle style;
    WithArchive(data, size, [&](CArchive& ar) { style.Serialize(ar); });
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        style.Serialize(ar);
        ar.Close();
    }
    style.CompareSubset(style);
    CGXNumberFormattingImp nf;
    CString text;
    nf.FormatValue(text, style, NULL, 0, 0, 0);
}

void Pools(const uint8_t* data, size_t size)
{
    CGXSpanCellPool spans;
    CGXDelayedRangePool delayed;
    WithArchive(data, size, [&](CArchive& ar) {
        spans.Serialize(ar);
        delayed.Serialize(ar);
    });
    // Whatever was loaded must survive lookups and structure changes.
    CGXRange r(3, 3);
    spans.GetSpanRange(3, 3, r);
    spans.InsertRows(1, 3);
    spans.MoveCols(0, 2, 5);
    spans.RemoveRows(2, 4);
    spans.SetSpanRange(1, 1, 2, 2, TRUE);
    CDWordArray first, last;
    delayed.GetRowsToEvaluate(CGXRange(0, 0, 50, 50), first, last);
    delayed.AddRange(CGXRange(2, 2, 9, 9));
    delayed.ClampRows(20);
}

void Texts(const uint8_t* data, size_t size, uint8_t selector)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* p = text.c_str(); // stops at an embedded NUL, as C callers would
    CGXNoOleDateTimeImp dt;
    GXDateTimeRecord rec;
    if (dt.ParseDateTime(rec, p, selector % 4)) {
        CString back;
        dt.FormatDateTime(back, rec);
    }
    struct tm t;
    dt.ParseDateTimeTm(t, p, selector % 4);
    CGXNumberFormattingImp nf;
    double v;
    unsigned f, pl;
    if (nf.ParseNumber(p, v, &f, &pl)) {
        CString s = CGXNumberFormattingImp::FormatNumber(v, f, pl, CString(p));
        s = CGXNumberFormattingImp::FormatNumber(v, selector % 32, selector % 16, CString(p));
    }
    // A typed text read as a format shows values, over an old value made of the selector.
    if (nf.ParseFormattedText(p, selector % 32, (double)(int)selector * 97.25, v)) {
        CString s = CGXNumberFormattingImp::FormatNumber(v, selector % 32, selector % 16, CString(p));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool installed = (GXInstallAllDataFeatures(), true);
    (void)installed;
    if (size == 0)
        return 0;
    const uint8_t selector = data[0];
    data++;
    size--;
    switch (selector % 4) {
    case 0:
        Style(data, size);
        break;
    case 1:
        WithArchive(data, size, [](CArchive& ar) { delete ar.ReadObject(RUNTIME_CLASS(CGXFont)); });
        WithArchive(data, size, [](CArchive& ar) {
            CGXBrush b;
            GXSerializeBrush(ar, b);
            CGXPen pen;
            static_cast<CGXStyleSerializeImp*>(GXGetAppData()->m_pStyleSerializeImp)->SerializePen(pen, ar);
        });
        break;
    case 2:
        Pools(data, size);
        break;
    default:
        Texts(data, size, selector >> 2);
        break;
    }
    return 0;
}
