// Cell styles: one CGXStylePtrArray per row (null for a row without cell styles), each indexed by
// column. The array owns its row arrays.
#pragma once

#include <afx.h>

#include "CGXStylePtrArray.h"

class CGXStylePtrArrayPtrArray : public CPtrArray {
    DECLARE_DYNAMIC(CGXStylePtrArrayPtrArray)
public:
    CGXStylePtrArrayPtrArray() {}
    CGXStylePtrArrayPtrArray(const CGXStylePtrArrayPtrArray& src);
    ~CGXStylePtrArrayPtrArray() override;
    CGXStylePtrArrayPtrArray& operator=(const CGXStylePtrArrayPtrArray& src);

    // Archive form comes from the installed document feature.
    void Serialize(CArchive& ar) override;

    // Deletes every row array with its styles and empties the array.
    void DeleteAll();
    CGXStylePtrArray* GetRowAt(int nIndex) const { return static_cast<CGXStylePtrArray*>(GetAt(nIndex)); }
};
