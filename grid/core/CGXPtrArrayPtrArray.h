// An array that owns its elements: emptying it deletes every non-null element.
#pragma once

#include <afx.h>
#include <afxcoll.h>

class CGXPtrArrayPtrArray : public CPtrArray {
    DECLARE_DYNAMIC(CGXPtrArrayPtrArray)
public:
    CGXPtrArrayPtrArray();
    ~CGXPtrArrayPtrArray() override;

    // Elements are objects of the class layer; each is deleted through its virtual destructor.
    void DeleteAll();
};
