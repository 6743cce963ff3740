// Loads a formula sheet from untrusted archive bytes. A refused archive leaves the sheet as it
// was; an accepted one must survive the sheet's operations and store again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <afx.h>

#include "CGXFeatureGlobals.h"
#include "CGXFormulaSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool installed = (GXInstallAllDataFeatures(), true);
    (void)installed;
    CGXFormulaSheet sheet;
    sheet.SetExpressionRowCol(2, 2, "sentinel");
    std::vector<BYTE> copy(data, data + size);
    CMemFile file(copy.empty() ? nullptr : copy.data(), (UINT)copy.size());
    bool loaded = false;
    try {
        CArchive ar(&file, CArchive::load);
        sheet.Serialize(ar);
        loaded = true;
    } catch (CException* e) {
        e->Delete();
    }
    if (!loaded) {
        CString v;
        sheet.GetValueRowCol(2, 2, v);
        if (v != "sentinel")
            __builtin_trap();  // a refused archive changed the sheet
        return 0;
    }
    sheet.SetUndoRecording(TRUE);
    sheet.Recalc(TRUE);
    sheet.SetExpressionRowCol(1, 1, "=B2+1");
    sheet.InsertRows(2, 3);
    sheet.RemoveCols(1, 1);
    CDWordArray order;
    order.Add(1);
    order.Add(0);
    CGXRange rows;
    rows.SetRows(1, 2);
    sheet.SortRows(rows, order);
    delete sheet.TakeUndoInfo();
    for (DWORD r = 1; r <= 8; r++)
        for (DWORD c = 1; c <= 4; c++) {
            CString v;
            sheet.GetValueRowCol(r, c, v);
            sheet.GetExpressionRowCol(r, c, v);
        }
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        sheet.Serialize(ar);
        ar.Close();
    }
    return 0;
}
