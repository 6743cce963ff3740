/*
 * Reads and writes grid parameters, cell data, styles maps and display and print properties as
 * archive records that open with a schema number. The parameter record is the outer one: a field
 * table drives both directions, and the objects the grid owns are nested in it. Both style arrays
 * share one sparse frame of index and element pairs. A load collects everything in temporaries and
 * overwrites its target only after the whole record was read, so a damaged archive raises its
 * exception first. Ownership flags precede the objects they announce, and the styles map precedes
 * the data and properties whose styles refer to it.
 */
#include "CGXGridDocSerializeImp.h"

#include <algorithm>
#include <memory>
#include <set>
#include <type_traits>
#include <vector>

#include "CGXData.h"
#include "CGXDelayedRangePool.h"
#include "CGXDelayedRangePoolImp.h"
#include "CGXFeatureGlobals.h"
#include "CGXGridGlobals.h"
#include "CGXGridParam.h"
#include "CGXGridParamCopyOperatorImp.h"
#include "CGXPrintDevice.h"
#include "CGXProperties.h"
#include "CGXSpanCellPool.h"
#include "CGXSpanCellPoolImp.h"
#include "CGXStyle.h"
#include "CGXStyleSerializeImp.h"
#include "CGXStylesMap.h"
#include "GXDeferredBaseStyles.h"
#include "GXGridStrings.h"
#include "GXSlotBudget.h"
#include "GXOwnedObject.h"

namespace {
// Cannot collide with a stored index, because indexes come from non-negative int values and stay
// below this mark.
const DWORD kEndOfPairs = 0xFFFFFFFF;

// Does not return. Callers keep half-read objects in locals with destructors, so the exception
// frees them.
void BadSchema() { AfxThrowArchiveException(CArchiveException::badSchema); }
void BadIndex() { AfxThrowArchiveException(CArchiveException::badIndex); }

// A member of any integer width, seen as a number.
struct Ref {
    // Records width and signedness at compile time, so one table can hold members of different
    // types. The Ref points into the object and must not outlive it.
    template <class T>
    Ref(T& v) : p(&v), nSize(sizeof(T)), bSigned(std::is_signed<T>::value)
    {
        static_assert(std::is_integral<T>::value, "integer members only");
    }
    long long Get() const
    {
        // Signedness decides how the same bits are widened: a 2-byte 0xFFFF gives -1 for a signed
        // member and 65535 for an unsigned one. Widths other than 1 and 2 are accessed as 32 bits.
        switch (nSize) {
        case 1: return bSigned ? (long long)*static_cast<signed char*>(p) : *static_cast<unsigned char*>(p);
        case 2: return bSigned ? (long long)*static_cast<short*>(p) : *static_cast<unsigned short*>(p);
        default: return bSigned ? (long long)*static_cast<int32_t*>(p) : *static_cast<uint32_t*>(p);
        }
    }
    void Set(long long v) const
    {
        // Writing through unsigned types keeps the low bits, so -1 put into a signed 2-byte member
        // is stored as 0xFFFF and read back by Get as -1.
        switch (nSize) {
        case 1: *static_cast<unsigned char*>(p) = (unsigned char)v; break;
        case 2: *static_cast<unsigned short*>(p) = (unsigned short)v; break;
        default: *static_cast<uint32_t*>(p) = (uint32_t)v; break;
        }
    }
    void* p;
    size_t nSize;
    bool bSigned;
};

// Archive widths. A value wider than its field is saturated, never wrapped: a set flag or a lock
// count stays non-zero, a size keeps its largest value.
enum Kind { kByte, kWord, kDword, kTitle, kObjects, kLists, kSizes, kHidden, kPool };

// One step of the parameter record. The store and the load walk the same entries in the same
// order, so moving an entry changes the archive format.
struct ParamField {
    Kind kind;
    WORD nSchema;      // first schema that has the field
    int nIndex;        // pool index for kPool
    // NULL for entries made with GX_PLACE, which stand for strings, objects, lists or pools. The
    // take-over loop after a load uses this to skip them.
    Ref (*get)(CGXGridParam&);
};

// The lambda captures nothing and so converts to a plain function pointer. It receives the
// parameter object as an argument, which lets one entry address both the target and the temporary
// of a load.
#define GX_FIELD(kind, schema, member) {kind, schema, 0, [](CGXGridParam& p) { return Ref(p.member); }}
#define GX_PLACE(kind, schema, index) {kind, schema, index, NULL}

// The parameter record in its exact order. Settings without a member of their own are kept by
// index in m_anSettings.
const ParamField kParamFields[] = {
    GX_FIELD(kByte, 0, m_bCurrentCellSelected),
    GX_FIELD(kByte, 0, m_bMarkHeaders),
    GX_FIELD(kByte, 0, m_nLockReadOnly),
    GX_FIELD(kByte, 0, UndoEnabled),
    GX_FIELD(kByte, 0, RefreshRowHeaders),
    GX_FIELD(kByte, 0, RefreshColHeaders),
    GX_FIELD(kByte, 0, m_nLockReadOnly),
    GX_FIELD(kByte, 0, m_bMarkHeaders),
    GX_FIELD(kByte, 0, m_bDragSelection),
    GX_FIELD(kByte, 0, ClipboardAlwaysAllowed),
    GX_FIELD(kByte, 0, m_bOwnData),
    GX_FIELD(kByte, 0, m_bOwnPrintDevice),
    GX_FIELD(kByte, 0, m_bOwnProperties),
    GX_FIELD(kByte, 0, m_bOwnStylesMap),
    GX_FIELD(kByte, 0, m_anSettings[0]),
    GX_FIELD(kByte, 0, m_anSettings[1]),
    GX_FIELD(kByte, 0, ProtectReadOnlyPaste),
    GX_FIELD(kByte, 0, m_bDragRows),
    GX_FIELD(kWord, 0, m_wAllowSelection),
    GX_FIELD(kWord, 0, m_wAllowTrackRowHeight),
    GX_FIELD(kWord, 0, m_wAllowTrackColWidth),
    GX_FIELD(kDword, 0, m_nFrozenRows),
    GX_FIELD(kDword, 0, m_nFrozenCols),
    GX_FIELD(kDword, 0, m_nDefaultWidth),
    GX_FIELD(kDword, 0, m_nDefaultHeight),
    GX_PLACE(kTitle, 0, 0),
    GX_FIELD(kWord, 0, m_wActivateCell),
    GX_FIELD(kWord, 0, m_wFillMode),
    GX_FIELD(kWord, 0, m_nMinTrackRowHeight),
    GX_FIELD(kWord, 0, m_nMinTrackColWidth),
    GX_FIELD(kWord, 0, m_wHideEndDrag),
    GX_FIELD(kDword, 0, m_nHeaderRows),
    GX_FIELD(kDword, 0, m_nHeaderCols),
    GX_PLACE(kObjects, 0, 0),
    GX_PLACE(kLists, 0, 0),
    GX_PLACE(kSizes, 0, 0),
    GX_PLACE(kHidden, 0, 0),
    GX_FIELD(kByte, 2, m_bNumberedColHeaders),
    GX_FIELD(kByte, 3, m_anSettings[2]),
    GX_FIELD(kByte, 3, m_anSettings[3]),
    GX_FIELD(kDword, 3, FrozenColsInfo[0]),
    GX_FIELD(kDword, 3, FrozenColsInfo[1]),
    GX_FIELD(kDword, 3, FrozenColsInfo[2]),
    GX_FIELD(kWord, 4, m_wMoveFlags),
    GX_FIELD(kByte, 5, m_anSettings[4]), // zoom fixed at 100
    GX_FIELD(kWord, 5, m_wSharedZoomFlags),
    GX_FIELD(kDword, 5, m_nMaxUndo),
    GX_FIELD(kByte, 6, m_anSettings[5]),
    GX_FIELD(kByte, 6, m_anSettings[6]),
    GX_FIELD(kByte, 6, m_anSettings[7]),
    GX_FIELD(kByte, 6, m_anSettings[8]),
    GX_FIELD(kByte, 6, m_nCellOffset),
    GX_FIELD(kWord, 6, m_wFloatCellsMode),
    GX_PLACE(kPool, 6, 1), // float-cells delayed ranges
    GX_PLACE(kPool, 6, 0), // float-cells spans
    GX_FIELD(kWord, 6, m_wMergeCellsMode),
    GX_PLACE(kPool, 6, 4), // merge-cells delayed ranges
    GX_PLACE(kPool, 6, 2), // merge-cells spans across
    GX_PLACE(kPool, 6, 3), // merge-cells spans down
    GX_FIELD(kWord, 6, m_wSharedZoom),
    GX_FIELD(kByte, 8, m_anSettings[9]),
    GX_FIELD(kByte, 8, m_anSettings[10]),
    GX_FIELD(kByte, 8, m_anSettings[11]),
    GX_FIELD(kWord, 9, m_anSettings[12]),
    GX_FIELD(kByte, 10, m_anSettings[13]),
};

// Limits a value to its archive field. With a limit of 0xFF and bFlag set, -1 becomes 255 and 256
// becomes 255; with a limit of 0xFFFF and bFlag clear, -5 becomes 0 and 70000 becomes 65535.
long long Saturate(long long v, long long nMax, bool bFlag)
{
    // A negative flag still means set, so it must not turn into 0; a negative quantity has no
    // unsigned form and does.
    if (v < 0)
        return bFlag ? nMax : 0;
    return std::min(v, nMax);
}

// Byte fields are treated as flags and word fields as quantities. DWORD fields are not saturated:
// their 32 bits go out as they are, so -1 is written as 0xFFFFFFFF and survives the round trip.
void StoreNumber(CArchive& ar, Kind kind, const Ref& r)
{
    const long long v = r.Get();
    if (kind == kByte)
        ar << (BYTE)Saturate(v, 0xFF, true);
    else if (kind == kWord)
        ar << (WORD)Saturate(v, 0xFFFF, false);
    else
        ar << (DWORD)(uint32_t)v;
}

// Counterpart of StoreNumber; the kind must match the one used for storing, because it alone
// decides how many bytes are consumed. Bytes and words are widened without sign, so a stored 0xFF
// arrives as 255 and not as -1.
void LoadNumber(CArchive& ar, Kind kind, const Ref& r)
{
    if (kind == kByte) {
        BYTE b;
        ar >> b;
        r.Set(b);
    } else if (kind == kWord) {
        WORD w;
        ar >> w;
        r.Set(w);
    } else {
        DWORD d;
        ar >> d;
        // Restores the sign that the DWORD on disk does not carry: 0xFFFFFFFF becomes -1 for a
        // signed member and 4294967295 for an unsigned one.
        r.Set(r.bSigned ? (long long)(int32_t)d : (long long)d);
    }
}

// Sets the archive's document pointer for the nested style records and puts the old one back.
class DocumentScope {
public:
    // The old pointer is remembered before it is overwritten. Scopes must therefore end in the
    // reverse order of their creation, which block scope guarantees.
    DocumentScope(CArchive& ar, CGXStylesMap* pStylesMap) : m_ar(ar), m_pOld(ar.m_pDocument)
    {
        ar.m_pDocument = CGXStylesMap::AsArchiveDocument(pStylesMap);
    }
    // Also runs when a nested read throws, so the archive never keeps a pointer to the styles map
    // of a temporary that is about to be destroyed.
    ~DocumentScope() { m_ar.m_pDocument = m_pOld; }

private:
    CArchive& m_ar;
    CDocument* m_pOld;
};

// An object of the class (or a derived one) that the reader owns; another class or a reference
// to an object read before raises the archive exception.
#define GX_READ_TYPED(T, ar) GX_READ_OWNED(T, ar)

// Moves the entries of one owning pointer array into another (whose old entries are deleted).
template <class ARRAY>
void TakeEntries(ARRAY& dst, ARRAY& src)
{
    // The old entries go first, so the caller must have finished reading: nothing here can bring
    // them back.
    dst.DeleteAll();
    dst.SetSize(src.GetSize());
    for (int i = 0; i < src.GetSize(); i++)
        dst.SetAt(i, src.GetAt(i));
    // The base class call drops the pointers without deleting the objects, which now belong to
    // dst. Without it both arrays would own the same entries.
    src.CPtrArray::SetSize(0);
}

// One owned object of the parameter object after loading: a loaded one replaces what was held;
// without one, an object the parameter object owned goes and a shared one stays.
template <class T>
void TakeOwned(T*& pHeld, BOOL& bOwnHeld, T*& pLoaded, BOOL& bOwnLoaded)
{
    // Pointer and flag are swapped together, so the temporary ends up with the previous object and
    // its previous ownership. It deletes an object that was owned and leaves a shared one alone.
    if (bOwnLoaded) {
        std::swap(pHeld, pLoaded);
        std::swap(bOwnHeld, bOwnLoaded);
        return;
    }
    // Nothing was loaded but the held object is owned: it is handed to the temporary together with
    // the ownership flag, and the holder is left with NULL.
    if (bOwnHeld) {
        std::swap(pHeld, pLoaded); // the temporary deletes it
        bOwnLoaded = TRUE;
        pHeld = NULL;
    }
    bOwnHeld = FALSE;
}

// The index selects the expected class: 0, 2 and 3 are span pools, 1 and 4 are delayed range
// pools. Both branches are cast to CObject because the conditional expression needs one common
// type.
void ReadPool(CArchive& ar, CObject*& pPool, int nIndex)
{
    CObject* p = nIndex == 0 || nIndex == 2 || nIndex == 3 ? static_cast<CObject*>(GX_READ_TYPED(CGXSpanCellPool, ar))
                                                           : static_cast<CObject*>(GX_READ_TYPED(CGXDelayedRangePool, ar));
    // The old pool is deleted only after the read succeeded; an exception above leaves the pointer
    // valid.
    delete pPool;
    pPool = p;
}

// An archive from before schema 7 evaluates every floating and merged cell again.
void MarkWholeTableDirty(CGXGridParam& p)
{
    // The range runs from row and column 0 up to 0xFFFFFFFE, one below the largest DWORD.
    CGXRange all;
    all.SetCells(0, 0, (DWORD)-2, (DWORD)-2);
    // The cast yields NULL for an empty slot or another class, and then the spans are left alone
    // too. Spans are dropped only when a delayed range exists that gets them evaluated again.
    if (CGXDelayedRangePool* pFloat = dynamic_cast<CGXDelayedRangePool*>(p.m_apPools[1])) {
        pFloat->DeleteAll();
        pFloat->AddRange(all);
        if (CGXSpanCellPool* pSpans = dynamic_cast<CGXSpanCellPool*>(p.m_apPools[0]))
            pSpans->DeleteAll();
    }
    // One delayed range pool serves both merge directions, so the spans across (2) and the spans
    // down (3) are emptied together.
    if (CGXDelayedRangePool* pMerge = dynamic_cast<CGXDelayedRangePool*>(p.m_apPools[4])) {
        pMerge->DeleteAll();
        pMerge->AddRange(all);
        for (int i : {2, 3})
            if (CGXSpanCellPool* pSpans = dynamic_cast<CGXSpanCellPool*>(p.m_apPools[i]))
                pSpans->DeleteAll();
    }
}
} // namespace

// Storing writes the table entries straight from p. Loading reads them into a temporary object and
// then moves the result over. A new member needs one table entry, whose nSchema tells the load
// which archives contain it; a NULL p neither reads nor writes.
void CGXGridDocSerializeImp::SerializeParam(CGXGridParam* p, CArchive& ar)
{
    if (p == NULL)
        return;
    GXSlotBudget budget;
    if (ar.IsStoring()) {
        // A store uses the current schema, so every table entry is written without a version
        // check.
        ar << (WORD)nParamSchema;
        for (const ParamField& f : kParamFields) {
            switch (f.kind) {
            case kByte:
            case kWord:
            case kDword: StoreNumber(ar, f.kind, f.get(*p)); break;
            case kTitle: ar << p->m_sTitle; break;
            // Only owned objects are written. Their flags stand earlier in the table, so a load
            // already knows which of the four follow; the order here must match the reading branch
            // below.
            case kObjects: {
                if (p->m_bOwnStylesMap)
                    ar.WriteObject(p->m_pStylesMap);
                {
                    // Style records nested in the data and the properties find their styles map
                    // through the archive's document pointer, so it has to be set around both.
                    DocumentScope doc(ar, p->m_pStylesMap);
                    if (p->m_bOwnData)
                        ar.WriteObject(p->m_pData);
                    if (p->m_bOwnProperties)
                        ar.WriteObject(p->m_pProperties);
                }
                // Lies outside the scope above, so the print device is written with the archive's
                // original document pointer, as it is read.
                if (p->m_bOwnPrintDevice)
                    ar.WriteObject(p->m_pPrintDevice);
                break;
            }
            case kLists:
                p->m_SelRects.Serialize(ar);
                p->m_CoveredCellsList.Serialize(ar);
                break;
            case kSizes:
                p->m_RowHeights.Serialize(ar);
                p->m_ColWidths.Serialize(ar);
                break;
            case kHidden:
                p->m_abHiddenRows.Serialize(ar);
                p->m_abHiddenCols.Serialize(ar);
                break;
            case kPool: ar.WriteObject(p->m_apPools[f.nIndex]); break;
            }
        }
        return;
    }

    // What the views are typing belongs to the document being replaced: it is stored first, and a
    // view that cannot store it keeps its document.
    if (p->m_pAppData->m_pfnStoreEditsBeforeLoad && !p->m_pAppData->m_pfnStoreEditsBeforeLoad(p))
        AfxThrowUserException();
    WORD wSchema;
    ar >> wSchema;
    // Older schemas are accepted and their gaps skipped below. A newer one may hold fields this
    // table does not know, so the position of everything after them would be lost.
    if (wSchema > nParamSchema)
        BadSchema();
    // Receives the whole record. If any read throws, this object is destroyed with whatever it
    // already owns and p keeps its contents.
    std::unique_ptr<CGXGridParam> tmp(new CGXGridParam);
    CGXGridParam& t = *tmp;
    for (const ParamField& f : kParamFields) {
        // The archive has no bytes for this field, so nothing may be read. The temporary keeps the
        // value its constructor gave it, for example m_wMergeCellsMode when a schema 5 archive is
        // loaded.
        if (wSchema < f.nSchema)
            continue;
        switch (f.kind) {
        case kByte:
        case kWord:
        // m_bMarkHeaders and m_nLockReadOnly each occupy two positions in the record; both are
        // consumed and the later one decides.
        case kDword: LoadNumber(ar, f.kind, f.get(t)); break;
        case kTitle: ar >> t.m_sTitle; break;
        case kObjects: {
            // The flags were just read; a read object is owned at once, so a failure frees it.
            if (t.m_bOwnStylesMap)
                t.m_pStylesMap = GX_READ_TYPED(CGXStylesMap, ar);
            {
                // When the archive carries no styles map, the nested styles are read against the
                // map that p already holds, since that is the one p may keep.
                DocumentScope doc(ar, t.m_bOwnStylesMap ? t.m_pStylesMap : p->m_pStylesMap);
                if (t.m_bOwnData)
                    t.m_pData = GX_READ_TYPED(CGXData, ar);
                if (t.m_bOwnProperties)
                    t.m_pProperties = GX_READ_TYPED(CGXProperties, ar);
            }
            if (t.m_bOwnPrintDevice)
                t.m_pPrintDevice = GX_READ_TYPED(CGXPrintDevice, ar);
            break;
        }
        case kLists:
            t.m_SelRects.Serialize(ar);
            t.m_CoveredCellsList.Serialize(ar);
            break;
        case kSizes:
            t.m_RowHeights.Serialize(ar);
            t.m_ColWidths.Serialize(ar);
            break;
        case kHidden:
            t.m_abHiddenRows.Serialize(ar);
            t.m_abHiddenCols.Serialize(ar);
            break;
        case kPool: ReadPool(ar, t.m_apPools[f.nIndex], f.nIndex); break;
        }
    }
    // Must happen before the pools are swapped below, because it changes the pools of the
    // temporary.
    if (wSchema < 7)
        MarkWholeTableDirty(t);

    // Everything was read: take it over.
    for (const ParamField& f : kParamFields) {
        // Titles, objects, lists and pools have no accessor and are taken over one by one after
        // this loop.
        if (f.get == NULL)
            continue;
        // Table entries have no names at run time, so a member is recognised by its address inside
        // the temporary.
        const Ref r = f.get(t);
        // The owns-flags travel with their objects below.
        if (r.p == &t.m_bOwnData || r.p == &t.m_bOwnPrintDevice || r.p == &t.m_bOwnProperties || r.p == &t.m_bOwnStylesMap)
            continue;
        // There is no schema check here: a field missing from an old archive resets p to the
        // constructor's value and does not keep the previous setting. Source and target are the
        // same member, so the value passes unchanged.
        f.get(*p).Set(r.Get());
    }
    // The flags and pointers of p are exchanged with those of the temporary. Copying the flags in
    // the loop above would have lost the information on what p owned before.
    TakeOwned(p->m_pStylesMap, p->m_bOwnStylesMap, t.m_pStylesMap, t.m_bOwnStylesMap);
    TakeOwned(p->m_pData, p->m_bOwnData, t.m_pData, t.m_bOwnData);
    TakeOwned(p->m_pProperties, p->m_bOwnProperties, t.m_pProperties, t.m_bOwnProperties);
    TakeOwned(p->m_pPrintDevice, p->m_bOwnPrintDevice, t.m_pPrintDevice, t.m_bOwnPrintDevice);
    p->m_sTitle = t.m_sTitle;
    p->m_SelRects.Assign(t.m_SelRects);
    p->m_CoveredCellsList.Assign(t.m_CoveredCellsList);
    CGXGridParamCopyOperatorImp::CopySizes(p->m_RowHeights, t.m_RowHeights);
    CGXGridParamCopyOperatorImp::CopySizes(p->m_ColWidths, t.m_ColWidths);
    p->m_abHiddenRows.Copy(t.m_abHiddenRows);
    p->m_abHiddenCols.Copy(t.m_abHiddenCols);
    // All five pools change hands; the previous ones leave with the temporary.
    for (int i : {0, 1, 2, 3, 4})
        std::swap(p->m_apPools[i], t.m_apPools[i]);
    // Has to follow the covered cells list and the pools, so that it works on the loaded state and
    // not on what was replaced.
    p->UpdateCoveredCellPool();
    // The recorded commands name cells of the document the load replaced: undone or redone, they
    // would write over what was loaded. A transaction still open keeps its block.
    if (p->m_nTransactionLevel == 0) {
        // The list holds plain pointers, so each command is deleted as it is taken off.
        while (!p->GetUndoList()->IsEmpty())
            delete p->GetUndoList()->RemoveHead();
        p->EmptyRedoList();
    }
}

// The record is a WORD schema of 1, the row and column counts as DWORDs, then the cell, row and
// column style arrays. A NULL p leaves the archive position where it is.
void CGXGridDocSerializeImp::SerializeData(CGXData* p, CArchive& ar)
{
    if (p == NULL)
        return;
    // The flag lets the nested arrays postpone their placing until Place is called, so array sizes
    // taken from the archive are counted for the whole record before memory is given out for them.
    GXSlotBudget budget(true);
    if (ar.IsStoring()) {
        ar << (WORD)1 << (DWORD)p->m_nRows << (DWORD)p->m_nCols;
        p->m_apapCellStyle.Serialize(ar);
        p->m_apaRowStyles.Serialize(ar);
        p->m_apaColStyles.Serialize(ar);
        return;
    }
    WORD wSchema;
    ar >> wSchema;
    if (wSchema != 1)
        BadSchema();
    DWORD nRows, nCols;
    ar >> nRows >> nCols;
    // These locals own what is read until it is moved, so an exception in a later array frees the
    // earlier ones and leaves p alone.
    CGXStylePtrArrayPtrArray cells;
    CGXStylePtrArray rows, cols;
    cells.Serialize(ar);
    rows.Serialize(ar);
    cols.Serialize(ar);
    // Must come before the entries are taken. Postponed placements refer to the arrays above by
    // reference, and until they run those arrays are still empty.
    budget.Place();
    p->m_nRows = nRows;
    p->m_nCols = nCols;
    TakeEntries(p->m_apapCellStyle, cells);
    TakeEntries(p->m_apaRowStyles, rows);
    TakeEntries(p->m_apaColStyles, cols);
}

namespace {
// The frame both style arrays share: WORD schema 1, DWORD size, (DWORD index, element) pairs, end
// mark. Elements go to the highest index read (entries past the end count as empty). A load reads
// the entries first and sizes the array once by the highest, within the slot budget the store
// kept to.
template <class ARRAY, class STORE, class LOAD>
void SerializePairs(ARRAY& a, CArchive& ar, STORE store, LOAD load)
{
    GXSlotBudget budget;
    if (ar.IsStoring()) {
        // Trailing empty entries need no pairs. An array of size 10 with entries at 1 and 4 gives
        // nHighest 4; an array without entries gives -1 and writes only the frame.
        int nHighest = (int)a.GetSize() - 1;
        while (nHighest >= 0 && a.GetAt(nHighest) == NULL)
            nHighest--;
        // Counts the same number that the load takes later, the highest used index, and does so
        // before the first byte of this array is written.
        if (nHighest >= 0)
            GXSlotBudget::Take(ar, (DWORD)nHighest);
        // The full size is stored, though a load uses it only as an upper bound for indexes: the
        // array of 10 with its last entry at 4 comes back with size 5.
        ar << (WORD)1 << (DWORD)a.GetSize();
        for (int i = 0; i <= nHighest; i++) {
            if (a.GetAt(i) == NULL)
                continue;
            ar << (DWORD)i;
            store(a.GetAt(i));
        }
        ar << kEndOfPairs;
        return;
    }
    WORD wSchema;
    ar >> wSchema;
    if (wSchema != 1)
        BadSchema();
    DWORD nSize;
    ar >> nSize;
    // Shared ownership is needed because the placing lambda is copied and may run after this
    // function has returned.
    auto read = std::make_shared<ARRAY>(); // the elements in the order read, owned until placed
    std::vector<DWORD> indexes;
    std::set<DWORD> seen;
    for (;;) {
        DWORD nIndex;
        ar >> nIndex;
        if (nIndex == kEndOfPairs)
            break;
        // An index read twice is a damaged archive (and its first element may be referred to).
        if (nIndex >= nSize || !seen.insert(nIndex).second)
            BadIndex();
        indexes.push_back(nIndex);
        // The slot is added before the element is loaded, so a loaded element has a place at once
        // and cannot leak through a failing allocation. If the load throws, the array frees the
        // elements read so far.
        read->Add(NULL);
        read->SetAt(read->GetSize() - 1, load(ar));
    }
    // The set is ordered, so its last member is the highest index. An array without entries takes
    // nothing, as when it was stored.
    if (!seen.empty())
        GXSlotBudget::Take(ar, *seen.rbegin());
    // A new array (a row being read) is filled in place, once the record that places later has
    // counted all its arrays; one that holds entries keeps them until the whole record was read.
    auto place = [read, indexes](ARRAY& dst) {
        if (indexes.empty())
            return;
        // Indexes 4 and 1 give a size of 5, with 0, 2 and 3 left empty. The pairs need not be in
        // ascending order.
        dst.SetSize((int)*std::max_element(indexes.begin(), indexes.end()) + 1);
        for (size_t i = 0; i < indexes.size(); i++)
            dst.SetAt((int)indexes[i], read->GetAt((int)i));
        // Ownership has passed to dst; clearing through the base class keeps the entries from
        // being deleted along with the temporary list.
        read->CPtrArray::SetSize(0);
    };
    // The lambda keeps a reference to the array, so an array whose placing is postponed has to
    // live until the outer record places it. When nothing collects placements, Defer returns false
    // and the array is filled right away.
    if (a.GetSize() == 0) {
        if (!GXSlotBudget::Defer([place, &a] { place(a); }))
            place(a);
        return;
    }
    // The old entries are deleted only now. An archive without entries leaves this array empty,
    // and so empties the target as well.
    ARRAY loaded;
    place(loaded);
    TakeEntries(a, loaded);
}
} // namespace

void CGXGridDocSerializeImp::SerializeStylePtrArray(CGXStylePtrArray* p, CArchive& ar)
{
    if (p == NULL)
        return;
    // Styles go through the archive's object mechanism, which writes their class with them; a load
    // accepts CGXStyle or a derived class.
    SerializePairs(
        *p, ar, [&](void* pv) { ar.WriteObject(static_cast<CGXStyle*>(pv)); },
        [](CArchive& a) { return GX_READ_TYPED(CGXStyle, a); });
}

void CGXGridDocSerializeImp::SerializeStylePtrArrayPtrArray(CGXStylePtrArrayPtrArray* p, CArchive& ar)
{
    if (p == NULL)
        return;
    // Each element is a row with a complete frame of its own, nested in the outer pairs, so empty
    // rows cost no bytes and rows may differ in length.
    SerializePairs(
        *p, ar, [&](void* pv) { static_cast<CGXStylePtrArray*>(pv)->Serialize(ar); },
        [](CArchive& a) {
            // Guards the row while it is read. The row starts empty, so its filling may be
            // postponed; that works because it lives on the heap and keeps its address after the
            // release.
            std::unique_ptr<CGXStylePtrArray> row(new CGXStylePtrArray);
            row->Serialize(a);
            return row.release();
        });
}

// The order is section, control names, style names, base styles, last id and, from schema 2, user
// attributes. Loading fills a separate map and copies it into p at the end.
void CGXGridDocSerializeImp::SerializeStylesMap(CGXStylesMap* p, CArchive& ar)
{
    if (p == NULL)
        return;
    if (ar.IsStoring()) {
        ar << (WORD)nStylesMapSchema << p->m_sSection;
        ar << (WORD)p->m_ControlNameMap.GetCount();
        for (POSITION pos = p->m_ControlNameMap.GetStartPosition(); pos != NULL;) {
            WORD nID;
            void* pv;
            p->m_ControlNameMap.GetNextAssoc(pos, nID, pv);
            // The id is a WORD in the map but a DWORD in the archive, which is why the load checks
            // its range.
            ar << (DWORD)nID << *static_cast<CString*>(pv);
        }
        ar << (WORD)p->m_mapNames.GetCount();
        for (POSITION pos = p->m_mapNames.GetStartPosition(); pos != NULL;) {
            CString sName;
            WORD nID;
            p->m_mapNames.GetNextAssoc(pos, sName, nID);
            ar << nID << sName;
        }
        ar << (WORD)p->m_BaseStyleMap.GetCount();
        for (POSITION pos = p->m_BaseStyleMap.GetStartPosition(); pos != NULL;) {
            WORD nID;
            void* pv;
            p->m_BaseStyleMap.GetNextAssoc(pos, nID, pv);
            CGXStylesMap::BaseStyleInfo* pInfo = static_cast<CGXStylesMap::BaseStyleInfo*>(pv);
            // Flags are archived as one byte, so only the low eight bits of dwFlags are kept.
            ar << pInfo->nID << (DWORD)pInfo->nResourceID << pInfo->sName << (BYTE)pInfo->dwFlags;
            pInfo->pStyle->SerializeWithFlags(ar, p);
        }
        ar << p->m_nLastId;
        ar << (WORD)p->m_UserAttrInfoMap.GetCount();
        for (POSITION pos = p->m_UserAttrInfoMap.GetStartPosition(); pos != NULL;) {
            WORD nID;
            void* pv;
            p->m_UserAttrInfoMap.GetNextAssoc(pos, nID, pv);
            CGXStylesMap::UserAttrInfo* pInfo = static_cast<CGXStylesMap::UserAttrInfo*>(pv);
            ar << (DWORD)nID;
            pInfo->pStyle->SerializeWithFlags(ar, p);
        }
        return;
    }
    WORD wSchema;
    ar >> wSchema;
    if (wSchema > nStylesMapSchema)
        BadSchema();
    // Built with the style class of p, so that CreateStyle makes styles of the same class as the
    // target map.
    CGXStylesMap t(p->GetStyleClass());
    ar >> t.m_sSection;
    WORD nCount;
    ar >> nCount;
    for (WORD i = 0; i < nCount; i++) {
        DWORD nID;
        CString sName;
        ar >> nID >> sName;
        // The map key is a WORD: without this check 65537 would be cut to 1 and replace another
        // entry.
        if (nID > 0xFFFF)
            BadIndex();
        void* pv = NULL;
        // A repeated control id is tolerated here: the earlier string is freed and the last one
        // wins.
        if (t.m_ControlNameMap.Lookup((WORD)nID, pv))
            delete static_cast<CString*>(pv);
        t.m_ControlNameMap.SetAt((WORD)nID, new CString(sName));
    }
    ar >> nCount;
    // The pairs are read and dropped, but they must be consumed so that the base styles start at
    // the right position.
    for (WORD i = 0; i < nCount; i++) {
        WORD nID;
        CString sName;
        ar >> nID >> sName; // the index is rebuilt from the base styles
    }
    // A base style may be stored before the one it is based on: the names are looked up once
    // every base style is registered.
    GXDeferredBaseStyles bases(t);
    ar >> nCount;
    for (WORD i = 0; i < nCount; i++) {
        std::unique_ptr<CGXStylesMap::BaseStyleInfo> pInfo(new CGXStylesMap::BaseStyleInfo);
        DWORD nResourceID;
        BYTE bFlags;
        ar >> pInfo->nID >> nResourceID >> pInfo->sName >> bFlags;
        pInfo->nResourceID = nResourceID;
        pInfo->dwFlags = bFlags;
        pInfo->pStyle = t.CreateStyle();
        pInfo->pStyle->SerializeWithFlags(ar, &t);
        // A style with a resource id takes its name from the string resource instead of the
        // archive. If the string cannot be loaded, the id forms the name: 12 gives STYLE12.
        if (nResourceID != 0) {
            if (!GXLoadGridString(nResourceID, pInfo->sName))
                pInfo->sName.Format("STYLE%u", (unsigned)nResourceID);
            t.m_mapResourceIds.SetAt(nResourceID, pInfo->nID);
        }
        t.m_mapNames.SetAt(pInfo->sName, pInfo->nID);
        // The map writes each id once: one read twice is a damaged archive (and the style read
        // first may still wait for its base style's name).
        void* pv = NULL;
        if (t.m_BaseStyleMap.Lookup(pInfo->nID, pv))
            BadIndex();
        // The pointer is released only after the map has taken it; if SetAt throws, the entry is
        // still freed.
        t.m_BaseStyleMap.SetAt(pInfo->nID, pInfo.get());
        pInfo.release();
    }
    ar >> t.m_nLastId;
    // Archives below schema 2 end with the last id, so reading on would consume bytes of the next
    // record.
    if (wSchema >= 2) {
        ar >> nCount;
        for (WORD i = 0; i < nCount; i++) {
            DWORD nID;
            ar >> nID;
            if (nID > 0xFFFF)
                BadIndex();
            std::unique_ptr<CGXStylesMap::UserAttrInfo> pInfo(new CGXStylesMap::UserAttrInfo);
            pInfo->nID = (WORD)nID;
            pInfo->pStyle = t.CreateStyle();
            pInfo->pStyle->SerializeWithFlags(ar, &t);
            // Attribute names are not archived. They come from the string resource with the
            // attribute's id, or from the id itself, so 7 becomes UA7.
            if (!GXLoadGridString(nID, pInfo->sName))
                pInfo->sName.Format("UA%u", (unsigned)nID);
            void* pv = NULL;
            if (t.m_UserAttrInfoMap.Lookup(pInfo->nID, pv))
                BadIndex();
            t.m_UserAttrInfoMap.SetAt(pInfo->nID, pInfo.get());
            pInfo.release();
        }
    }
    // Waits until the user attributes are read as well, since their styles can also name a base
    // style.
    bases.Resolve();
    // The lookups rely on the resource ids registered while the base styles were read, and precede
    // the copy so that p receives the results.
    t.m_wStyleStandard = t.GetStyleIdFromResourceId(CGXStylesMap::idsStandard);
    t.m_wStyleColHeader = t.GetStyleIdFromResourceId(CGXStylesMap::idsColHeader);
    t.m_wStyleRowHeader = t.GetStyleIdFromResourceId(CGXStylesMap::idsRowHeader);
    CGXGridParamCopyOperatorImp().CopyStylesMap(*p, t);
    // Set after the copy, so that p ends up with the archived counter.
    p->m_nLastId = t.m_nLastId;
}

// Unlike the parameter record, a load starts from a copy of p, so settings an older archive lacks
// keep their present values.
void CGXGridDocSerializeImp::SerializeProperties(CGXProperties* p, CArchive& ar)
{
    if (p == NULL)
        return;
    // The print settings in their archived order.
    using Get = Ref (*)(CGXProperties&);
#define GX_PROP(member) [](CGXProperties& q) { return Ref(q.member); }
    // The position in this list is the archive format. Every entry is stored as a DWORD whatever
    // the width of its member, so inserting or moving one breaks existing archives.
    static const Get kPrint[] = {
        GX_PROP(m_bPrintVertLines),   GX_PROP(m_bPrintHorzLines),  GX_PROP(m_nPageOrder),    GX_PROP(m_bBlackWhite),
        GX_PROP(m_bPrintRowHeaders),  GX_PROP(m_bCenterVertical),  GX_PROP(m_bCenterHorizontal), GX_PROP(m_nTopMargin),
        GX_PROP(m_nLeftMargin),       GX_PROP(m_nRightMargin),     GX_PROP(m_nBottomMargin), GX_PROP(m_bPrintFrame),
        GX_PROP(m_nDistTop),          GX_PROP(m_nDistBottom),      GX_PROP(m_nFirstPage),
    };
#undef GX_PROP
    // Archived as one byte each, in this order.
    static BOOL CGXProperties::*const kFlags[] = {&CGXProperties::m_bDisplayVertLines, &CGXProperties::m_bDisplayHorzLines,
                                                  &CGXProperties::m_b3dButtons, &CGXProperties::m_bMarkRowHeader,
                                                  &CGXProperties::m_bMarkColHeader};
    if (ar.IsStoring()) {
        ar << (WORD)nPropertiesSchema;
        p->m_ColorArray.Serialize(ar);
        // An empty array that only fills its position in the record; the load reads an array here
        // and discards it.
        CStringArray placeHolder;
        placeHolder.Serialize(ar);
        for (BOOL CGXProperties::*m : kFlags)
            ar << (BYTE)Saturate(p->*m, 0xFF, true);
        ar << p->m_sSection << (DWORD)p->m_nScale;
        for (POSITION pos = p->m_UserPropertyInfoMap.GetStartPosition(); pos != NULL;) {
            WORD nID;
            void* pv;
            p->m_UserPropertyInfoMap.GetNextAssoc(pos, nID, pv);
            const CGXProperties::UserPropertyInfo* pInfo = static_cast<CGXProperties::UserPropertyInfo*>(pv);
            if (nID == 0)
                continue; // 0 ends the list
            ar << (DWORD)nID << pInfo->sName;
            ar.WriteObject(pInfo->pStyle);
        }
        // Ends the user properties, which are written without a count. An entry with id 0 would be
        // taken for this mark.
        ar << (DWORD)0;
        for (Get get : kPrint)
            StoreNumber(ar, kDword, get(*p));
        ar << p->m_awSettings[0] << p->m_awSettings[1];
        p->m_awColBreaks.Serialize(ar);
        p->m_awRowBreaks.Serialize(ar);
        p->m_DataFooter.Serialize(ar);
        p->m_DataHeader.Serialize(ar);
        ar << (DWORD)p->m_bPrintColHeaders;
        return;
    }
    WORD wSchema;
    ar >> wSchema;
    if (wSchema > nPropertiesSchema)
        BadSchema();
    std::unique_ptr<CGXProperties> tmp(new CGXProperties);
    CGXProperties& t = *tmp;
    // Work happens on this copy, so a read that fails halfway leaves p as it was.
    CGXGridParamCopyOperatorImp().CopyProperties(t, *p);
    t.m_ColorArray.Serialize(ar);
    CStringArray placeHolder;
    placeHolder.Serialize(ar);
    // The number of colors in the archive may differ from the number of names. Fitting it to the
    // names cuts extra colors and adds missing entries, so an index valid for one array is valid
    // for the other.
    t.m_ColorArray.SetSize(t.m_ColorNameArray.GetSize());
    for (BOOL CGXProperties::*m : kFlags) {
        BYTE b;
        ar >> b;
        t.*m = b;
    }
    DWORD nScale;
    ar >> t.m_sSection >> nScale;
    t.m_nScale = (LONG)nScale;
    // The map cannot show duplicates by itself, because it already contains the properties copied
    // from p.
    std::set<DWORD> readIds;
    for (;;) {
        DWORD nID;
        ar >> nID;
        if (nID == 0)
            break;
        if (nID > 0xFFFF)
            BadIndex();
        CString sName;
        ar >> sName;
        if (!readIds.insert(nID).second)
            BadIndex(); // each user property once
        // The style is read before the map is changed, so a failing read leaves no entry without a
        // style.
        std::unique_ptr<CGXStyle> pStyle(GX_READ_TYPED(CGXStyle, ar));
        void* pv = NULL;
        CGXProperties::UserPropertyInfo* pInfo;
        // A property that p already has keeps its name and only gets the archived style; the
        // archived name is used for new ones. Properties the archive does not mention stay.
        if (t.m_UserPropertyInfoMap.Lookup((WORD)nID, pv)) {
            pInfo = static_cast<CGXProperties::UserPropertyInfo*>(pv);
            delete pInfo->pStyle;
            pInfo->pStyle = NULL;
        } else {
            pInfo = new CGXProperties::UserPropertyInfo;
            pInfo->nID = (WORD)nID;
            pInfo->sName = sName;
            t.m_UserPropertyInfoMap.SetAt((WORD)nID, pInfo);
        }
        pInfo->pStyle = pStyle.release();
    }
    for (Get get : kPrint)
        LoadNumber(ar, kDword, get(t));
    ar >> t.m_awSettings[0] >> t.m_awSettings[1];
    // Page breaks exist from schema 3 on; for older archives the breaks copied from p remain.
    if (wSchema >= 3) {
        t.m_awColBreaks.Serialize(ar);
        t.m_awRowBreaks.Serialize(ar);
    }
    t.m_DataFooter.Serialize(ar);
    t.m_DataHeader.Serialize(ar);
    // Schema 3 has no such value, although schema 2 and those from 4 on do. Reading it for schema
    // 3 would run past the end of the record.
    if (wSchema == 2 || wSchema >= 4) {
        DWORD d;
        ar >> d;
        t.m_bPrintColHeaders = (BOOL)d;
    }
    CGXGridParamCopyOperatorImp().CopyProperties(*p, t);
}

// Loading needs more than this one feature: the records contain styles, span pools and delayed
// range pools, so their features are installed along with it.
void AFXAPI GXInstallDocSerialize()
{
    // The slot belongs to the application data, yet the object is registered with the feature
    // list, which deletes it and clears the slot at termination. A second call finds the slot
    // filled and creates nothing.
    GXInstallFeature<CGXGridDocSerializeImp>(&GXGetAppData()->m_pDocSerializeImp);
    GXInstallStyleSerialize();
    GXInstallSpanCellPool();
    GXInstallDelayedRangePool();
}
