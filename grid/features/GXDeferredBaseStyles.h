// The base styles named by the styles a styles map reads for itself. A map's base styles may be
// stored in any order, so a base style can name one that comes later: while a scope is open for
// the map, the style reader notes each name (or name resource id) instead of looking it up, and
// Resolve sets them all once every base style is registered.
#pragma once

#include <afx.h>

#include <vector>

class CGXStyle;
class CGXStylesMap;

class GXDeferredBaseStyles {
public:
    explicit GXDeferredBaseStyles(const CGXStylesMap& map);
    ~GXDeferredBaseStyles();
    GXDeferredBaseStyles(const GXDeferredBaseStyles&) = delete;
    GXDeferredBaseStyles& operator=(const GXDeferredBaseStyles&) = delete;

    // Sets each noted base style by its name (or resource id) as the map holds them now; one
    // the map does not know gives 0, as a direct look-up does.
    void Resolve();

    // Called by the style reader for a style read against pMap: TRUE when a scope is open for
    // that map and the base style was noted (the style must stay alive until Resolve).
    static BOOL PASCAL Defer(CGXStyle& style, const CGXStylesMap* pMap, const CString& sName, DWORD nResourceID);

private:
    struct Pending {
        CGXStyle* pStyle;
        CString sName;
        DWORD nResourceID;
    };
    const CGXStylesMap& m_map;
    std::vector<Pending> m_pending;
    GXDeferredBaseStyles* m_pOuter;
};
