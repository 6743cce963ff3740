// The cell's own style kept with an engine cell: the engine copies it with the cell and deletes
// it with the cell.
#pragma once

#include "CGXStyle.h"
#include "GXEngine.h"

class CGXCellStyleAttachment : public CGXCellAttachment {
public:
    explicit CGXCellStyleAttachment(const CGXStyle& style) : m_style(style) {}
    CGXCellAttachment* Clone() const override;

    CGXStyle& Style() { return m_style; }
    const CGXStyle& Style() const { return m_style; }

    // The style kept with a cell, or null when the cell has none.
    static CGXStyle* StyleOf(const GX_CELL* cell);

private:
    CGXStyle m_style;
};
