// The engine start's installation of this library's data-level features.
#include "CGXCoveredCellPoolImp.h"
#include "CGXDataCopyMoveCellsImp.h"
#include "CGXDelayedRangePoolImp.h"
#include "CGXFeatureGlobals.h"
#include "CGXGridDocSerializeImp.h"
#include "CGXGridParamCopyOperatorImp.h"
#include "CGXGridProfileImp.h"
#include "CGXGridSortMoveDataImp.h"
#include "CGXPrintDeviceImp.h"
#include "CGXNoOleDateTimeImp.h"
#include "CGXNumberFormattingImp.h"
#include "CGXOleDateTimeImp.h"
#include "CGXSerializeQZ5CompatibleImp.h"
#include "CGXSpanCellPoolImp.h"
#include "CGXStyleCompareSubsetImp.h"
#include "CGXStyleSerializeImp.h"

// Runs the installs one after another and looks at no result, so a step that fails quietly does
// not hold back the ones after it.
void AFXAPI GXInstallAllDataFeatures()
{
    // The OLE date implementation comes first, so it is the one in force.
    GXInstallOleDateTime();
    // Must stay below the OLE install, because the first of the two is the one kept.
    GXInstallNoOleDateTime();
    GXInstallSpanCellPool();
    GXInstallDelayedRangePool();
    GXInstallNumberFormatting();
    GXInstallStyleSerialize();
    GXInstallSerializeQZ5Compatible();
    GXInstallStyleCompareSubset();
    GXInstallCoveredCellPool();
    GXInstallDataCopyMoveCells();
    GXInstallSortMoveData();
    GXInstallGridParamCopyOperator();
    GXInstallDocSerialize();
    GXInstallPrintDevice();
    GXInstallProfile();
    // Stays at the end, so that the settings update runs when the date implementation has already
    // been chosen.
    GXUpdateDateTimeSettings();
}
