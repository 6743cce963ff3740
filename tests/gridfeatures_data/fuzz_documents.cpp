// Loads grid documents from untrusted archive bytes (parameter object, cell store, style arrays,
// styles map, properties, print device, browse parameter, variant attribute), drives input masks
// with untrusted masks and texts, and looks for bitmaps in untrusted variant bytes. The first byte picks the reader; the rest is its input. Whatever loads must
// store again. An input whose run makes the heap grow past a budget that follows its size fails
// (a loader that sizes its memory by the numbers it reads would otherwise go unseen: its failure
// to allocate is an exception like any other).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <afx.h>

#include <sanitizer/allocator_interface.h>

#include "CGXBrowseParam.h"
#include "CGXData.h"
#include "CGXFeatureGlobals.h"
#include "CGXMaskData.h"
#include "CGXOleVarUserAttribute.h"
#include "CGXPrintDevice.h"
#include "CGXProperties.h"
#include "CGXStylesMap.h"
#include "GXSlotBudget.h"

namespace {

// The heap's growth during one input: bytes allocated less bytes freed, and its highest point.
long long g_nLive = 0, g_nPeak = 0;
void NoteMalloc(const volatile void*, size_t n)
{
    g_nLive += (long long)n;
    if (g_nLive > g_nPeak)
        g_nPeak = g_nLive;
}
void NoteFree(const volatile void* p) { g_nLive -= (long long)__sanitizer_get_allocated_size(const_cast<const void*>(p)); }

// A load may take a floor (the dense arrays the store allows one record, and the copy of the
// largest when they are taken over) and a few kilobytes for every byte it reads.
long long Budget(size_t nInput)
{
    return 2ll * GXSlotBudget::nMaxSlots * (long long)sizeof(void*) + (32ll << 20) + 4096ll * (long long)nInput;
}

template <class T>
void LoadAndStore(const uint8_t* data, size_t size)
{
    T object;
    std::vector<BYTE> copy(data, data + size);
    CMemFile file(copy.empty() ? nullptr : copy.data(), (UINT)copy.size());
    try {
        CArchive ar(&file, CArchive::load);
        object.Serialize(ar);
    } catch (CException* e) {
        e->Delete();
    }
    CMemFile out;
    CArchive ar(&out, CArchive::store);
    object.Serialize(ar);
    ar.Close();
}

// A mask, then texts separated by NUL bytes, each applied in turn with an operation picked by its
// first byte.
void Masks(const uint8_t* data, size_t size)
{
    std::string in(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= in.size(); i++)
        if (i == in.size() || in[i] == 0) {
            parts.push_back(in.substr(start, i - start));
            start = i + 1;
        }
    CGXMaskData m;
    m.SetMaxLength(64);
    m.SetMask(parts[0].c_str());
    m.ResetData();
    for (size_t i = 1; i < parts.size(); i++) {
        if (parts[i].empty())
            continue;
        const unsigned op = (unsigned char)parts[i][0];
        const std::string text = parts[i].substr(1);
        const int pos = (int)(op >> 3) - 2;
        int nNew;
        switch (op & 7) {
        case 0: m.SetInputText(text.c_str(), pos, op & 0x80); break;
        case 1: m.SetDisplayText(text.c_str(), pos, op & 0x80); break;
        case 2: m.InsertChar(pos, CString(text.c_str()), &nNew); break;
        case 3: m.DeleteRange(pos + (int)text.size(), pos); break;
        case 4: m.SetPromptChar(CString(text.c_str())); break;
        case 5: m.ClampCaretPos(pos); break;
        case 6: CGXMaskData::SetDoubleByteSystem(op & 0x80); m.ByteOffsetToPos(pos); m.PosToByteOffset(pos); break;
        default: { CString ch(text.c_str()); m.ValidateChar(pos, ch); } break;
        }
        CString s;
        m.GetDisplayText(s);
        m.GetInputText(s, 0, -1, TRUE);
        m.IsValid();
    }
    CGXMaskData::SetDoubleByteSystem(FALSE);
}

// Untrusted bytes as a byte-array variant: the bitmap found in them must draw and attach.
void VariantBitmap(const uint8_t* data, size_t size)
{
    CByteArray bytes;
    bytes.SetSize((int)size);
    if (size)
        std::memcpy(bytes.GetData(), data, size);
    const COleVariant var(bytes);
    for (BOOL bKeep : {FALSE, TRUE}) {
        HGLOBAL h = GXDibFromVariant(var, bKeep);
        if (h == 0)
            continue;
        const RECT r = {0, 0, 64, 64};
        for (int mode = 0; mode < 3; mode++)
            GXDrawDIB(NULL, h, r, mode, 5, NULL);
        CGXDIB dib;
        if (dib.Attach(h))
            dib.Detach();
        GXGlobalFree(h);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool installed = (GXInstallAllDataFeatures(), __sanitizer_install_malloc_and_free_hooks(NoteMalloc, NoteFree), true);
    (void)installed;
    if (size < 1)
        return 0;
    g_nLive = g_nPeak = 0;
    struct BudgetCheck {
        size_t nInput;
        ~BudgetCheck()
        {
            if (g_nPeak > Budget(nInput)) {
                std::fprintf(stderr, "the heap grew by %lld bytes for an input of %zu bytes\n", g_nPeak, nInput);
                std::abort();
            }
        }
    } check{size};
    const uint8_t* rest = data + 1;
    const size_t n = size - 1;
    switch (data[0] % 11) {
    case 0: LoadAndStore<CGXGridParam>(rest, n); break;
    case 1: LoadAndStore<CGXData>(rest, n); break;
    case 2: LoadAndStore<CGXStylePtrArray>(rest, n); break;
    case 3: LoadAndStore<CGXStylePtrArrayPtrArray>(rest, n); break;
    case 4: LoadAndStore<CGXStylesMap>(rest, n); break;
    case 5: LoadAndStore<CGXProperties>(rest, n); break;
    case 6: LoadAndStore<CGXPrintDevice>(rest, n); break;
    case 7: LoadAndStore<CGXBrowseParam>(rest, n); break;
    case 8: Masks(rest, n); break;
    case 9: VariantBitmap(rest, n); break;
    default: LoadAndStore<CGXOleVarUserAttribute>(rest, n); break;
    }
    return 0;
}
