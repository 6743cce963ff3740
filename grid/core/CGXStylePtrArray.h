// Styles by row or column number; the array owns its styles (null entries hold nothing).
#pragma once

#include <afx.h>

class CGXStyle;

class CGXStylePtrArray : public CPtrArray {
    DECLARE_DYNAMIC(CGXStylePtrArray)
public:
    CGXStylePtrArray() {}
    CGXStylePtrArray(const CGXStylePtrArray& src);
    ~CGXStylePtrArray() override;
    CGXStylePtrArray& operator=(const CGXStylePtrArray& src);

    // Archive form comes from the installed document feature.
    void Serialize(CArchive& ar) override;

    // Deletes every style and empties the array.
    void DeleteAll();
    CGXStyle* GetStyleAt(int nIndex) const { return static_cast<CGXStyle*>(GetAt(nIndex)); }
};
