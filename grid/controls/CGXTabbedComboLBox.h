// The drop-down list of the tabbed combo cell: an owner-drawn list whose items are tabbed lines,
// drawn column by column in the cell's colours (the selection in the system's highlight colours),
// one column wide when the cell shows only its text column. Keys and mouse are its base's: the
// choice goes to the cell by the private list messages.
#pragma once

#include "CGXComboListBox.h"

#ifdef _WIN32
class CGXTabbedComboBox;

class CGXTabbedComboLBox : public CGXComboListBox {
    DECLARE_DYNAMIC(CGXTabbedComboLBox)
public:
    explicit CGXTabbedComboLBox(CGXTabbedComboBox* pOwner);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // The owner's item height, raised by the tallest pool bitmap among the item's fields.
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    // The list keeps the order the items were added in.
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;

private:
    CString ItemText(int nIndex) const;

    CGXTabbedComboBox* m_pTabbedOwner;
};
#endif
