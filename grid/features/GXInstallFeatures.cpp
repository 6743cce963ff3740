// The engine start's installation of this library's data-level features.
#include "CGXFeatureGlobals.h"
#include "CGXNoOleDateTimeImp.h"
#include "CGXNumberFormattingImp.h"
#include "CGXOleDateTimeImp.h"
#include "CGXSerializeQZ5CompatibleImp.h"
#include "CGXStyleSerializeImp.h"

void AFXAPI GXInstallAllDataFeatures()
{
    // The OLE date implementation comes first, so it is the one in force.
    GXInstallOleDateTime();
    GXInstallNoOleDateTime();
    GXInstallNumberFormatting();
    GXInstallStyleSerialize();
    GXInstallSerializeQZ5Compatible();
    GXUpdateDateTimeSettings();
}
