/*
 * Clones a cell's style attachment and finds its style by dynamic cast, null for other
 * attachments.
 */
#include "CGXCellStyleAttachment.h"

CGXCellAttachment* CGXCellStyleAttachment::Clone() const
{
    return new CGXCellStyleAttachment(m_style);
}

CGXStyle* CGXCellStyleAttachment::StyleOf(const GX_CELL* cell)
{
    auto* a = cell ? dynamic_cast<CGXCellStyleAttachment*>(cell->attached) : nullptr;
    return a ? &a->Style() : nullptr;
}
