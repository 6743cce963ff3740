/*
 * Reads user attributes from an archive that holds them as a map of ids to texts. The map is
 * loaded whole, each entry becomes a CGXUserAttribute in a new map, and the style is given that
 * map.
 */
#include "CGXSerializeQZ5CompatibleImp.h"

#include <memory>

#include "CGXCollMapDWordToString.h"
#include "CGXFeatureGlobals.h"
#include "CGXStyle.h"
#include "CGXUserAttribute.h"
#include "GXOwnedObject.h"

void CGXSerializeQZ5CompatibleImp::ReadUserAttributes(CGXStyle& style, CArchive& ar)
{
    std::unique_ptr<CGXCollMapDWordToString> pOld(
        GX_READ_OWNED(CGXCollMapDWordToString, ar));
    // With no map read, the style keeps the attributes it has.
    if (!pOld)
        return;
    CGXUserAttributeMap* pMap = new CGXUserAttributeMap;
    POSITION pos = pOld->GetStartPosition();
    while (pos != NULL) {
        DWORD id;
        CString text;
        pOld->GetNextAssoc(pos, id, text);
        pMap->SetAttribute((WORD)id, CGXUserAttribute(text));
    }
    // The map keeps its attributes sorted by id as they are set.
    style.SetUserAttributes(pMap);
    delete pMap;
}

void AFXAPI GXInstallSerializeQZ5Compatible()
{
    GXInstallFeature<CGXSerializeQZ5CompatibleImp>(&GXGetFeatureData()->m_pSerializeQZ5CompatibleImp);
}
