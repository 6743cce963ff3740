// The user attributes of one style: owned attributes kept sorted by id, at most one per id.
#pragma once

#include <afx.h>
#include <afxcoll.h>

#include "CGXAbstractUserAttribute.h"

class CGXUserAttributeMap : public CObArray {
    DECLARE_SERIAL(CGXUserAttributeMap)
public:
    CGXUserAttributeMap();
    ~CGXUserAttributeMap() override;

    // Index of the id, -1 when absent.
    int Find(WORD nId) const;
    const CGXAbstractUserAttribute* GetAttribute(WORD nId) const;
    // Stores a clone of the attribute under the id.
    void SetAttribute(WORD nId, const CGXAbstractUserAttribute& attribute);
    // Stores the attribute itself (the map owns it from then on).
    void SetAttributePtr(WORD nId, CGXAbstractUserAttribute* pAttribute);
    void RemoveAttribute(WORD nId);
    BOOL IsEmpty() const { return GetSize() == 0; }
    void DeleteAll();
    // Mode 0 override, 1 add only missing ids, 2 copy, 3 remove the other's ids.
    void ChangeMap(const CGXUserAttributeMap* pOther, int mode);

    CGXAbstractUserAttribute* GetAttributeAt(int i) const { return static_cast<CGXAbstractUserAttribute*>(GetAt(i)); }

    // Archive: WORD count, then each attribute as an object followed by its WORD id.
    void Serialize(CArchive& ar) override;
    // Each attribute's value text under "UA<id>" in the profile section (through the profile
    // feature; nothing without it). Absent attributes are left alone.
    void WriteProfile(LPCTSTR pszSection) const;

private:
    void Sort();
};
