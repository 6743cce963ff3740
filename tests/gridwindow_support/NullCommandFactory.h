// A command factory for engine tests that makes no commands: every entry operation answers 0,
// every command creator null, and gathering undo information for a removal gathers nothing and
// answers FALSE. A test's fake derives from it and overrides only what it records.
#pragma once

#include "CGXGridCore.h"
#include "CGXStoredSizes.h"
#include "GXGridFeatureImps.h"

// Supplies the inert base for fake command factories: operations from the entry list get generated
// overrides that return a value-initialized result through the helper template, while the undo and
// redo menu texts, the creators and the undo collectors are written out by hand. No state is kept,
// so calls may come in any order.
template <class T>
T GXNullAnswer()
{
    return T();
}
// A full specialization is an ordinary function, so without inline two sources including this
// header would define it twice.
template <>
inline void GXNullAnswer<void>()
{
}

class NullCommandFactory : public CGXCommandFactory {
public:
// The list hands over six arguments, of which only ret, op and params are used; with ret BOOL the
// body returns BOOL(), that is 0. The override keyword makes a signature that drifts from the base
// class fail to compile.
#define GX_NULL_COMMAND_OP(member, ret, entry, op, params, args) \
    ret op GX_WITH_GRID_PARAMS params override { return GXNullAnswer<ret>(); }
    GX_COMMAND_ENTRIES(GX_NULL_COMMAND_OP, _)
#undef GX_NULL_COMMAND_OP
    BOOL UpdateUndoMenuText(CGXGridCore*, CCmdUI*) override { return FALSE; }
    BOOL UpdateRedoMenuText(CGXGridCore*, CCmdUI*) override { return FALSE; }
    CGXCommand* CreateSetStyleRangeCmd(const CGXRange&, int, CObArray*) override { return nullptr; }
    CGXCommand* CreateChangeStylesMapCmd(CObject*, int) override { return nullptr; }
    CGXCommand* CreateChangePropertiesCmd(CObject*, int) override { return nullptr; }
    CGXCommand* CreateChangeBaseStyleCmd(WORD, const CGXStyle&, LPCTSTR, int) override { return nullptr; }
    CGXCommand* CreateSetRowHeightCmd(ROWCOL, ROWCOL, CGXStoredSizes*, int) override { return nullptr; }
    CGXCommand* CreateSetDefaultRowHeightCmd(int, int) override { return nullptr; }
    CGXCommand* CreateSetColWidthCmd(ROWCOL, ROWCOL, CGXStoredSizes*, int) override { return nullptr; }
    CGXCommand* CreateSetDefaultColWidthCmd(int, int) override { return nullptr; }
    CGXCommand* CreateRemoveRowsCmd(ROWCOL, ROWCOL) override { return nullptr; }
    CGXCommand* CreateRemoveColsCmd(ROWCOL, ROWCOL) override { return nullptr; }
    // The pointers passed in are neither stored nor deleted, so their ownership does not change
    // here.
    CGXCommand* CreateInsertRowsCmd(ROWCOL, ROWCOL, CGXStoredSizes*, CObArray*, CObArray*, ROWCOL) override
    {
        return nullptr;
    }
    CGXCommand* CreateInsertColsCmd(ROWCOL, ROWCOL, CGXStoredSizes*, CObArray*, CObArray*, ROWCOL) override
    {
        return nullptr;
    }
    CGXCommand* CreateSetFrozenRowsCmd(ROWCOL, ROWCOL) override { return nullptr; }
    CGXCommand* CreateSetFrozenColsCmd(ROWCOL, ROWCOL) override { return nullptr; }
    // The reference parameters stay as the caller set them, so after FALSE they hold no new range
    // or arrays.
    BOOL CollectRowStylesForUndo(CGXGridCore*, ROWCOL&, ROWCOL&, ROWCOL&, CObArray*&, CObArray*&,
                                  CGXLongOperation*) override
    {
        return FALSE;
    }
    BOOL CollectColStylesForUndo(CGXGridCore*, ROWCOL&, ROWCOL&, ROWCOL&, CObArray*&, CObArray*&,
                                  CGXLongOperation*) override
    {
        return FALSE;
    }
};
