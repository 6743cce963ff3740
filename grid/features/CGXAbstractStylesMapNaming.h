// How the style archive names a base style through the styles map that a caller passes: the
// styles map is not part of this library, so it is reached through this small interface, set in
// the feature record by whoever provides the map. Without one a base style has no name (id 0).
#pragma once

#include <afx.h>

class CGXStylesMap;

class CGXAbstractStylesMapNaming {
public:
    virtual ~CGXAbstractStylesMapNaming() {}
    // The styles map that an archive's document pointer names, or NULL.
    virtual const CGXStylesMap* FromArchive(CArchive& ar) = 0;
    // Name and name resource id of a base style; FALSE when the map does not know the id.
    virtual BOOL GetStyleName(const CGXStylesMap* pMap, WORD nId, CString& strName, UINT& nResourceId) = 0;
    // Id of a base style by name or by name resource id; 0 when none.
    virtual WORD GetStyleId(const CGXStylesMap* pMap, LPCTSTR pszName) = 0;
    virtual WORD GetStyleIdFromResourceId(const CGXStylesMap* pMap, UINT nResourceId) = 0;
};
