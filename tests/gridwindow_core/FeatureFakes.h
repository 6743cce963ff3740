// Fake grid-level features for the core's tests: every entry operation of a table records its name
// and the grid it was given and answers a recognisable value.
#pragma once

#include "CGXGridCore.h"
#include "../gridwindow_support/NullCommandFactory.h"
#include "CGXGridSortImp.h"

#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

// The value a fake feature answers: non-zero for every result type.
template <class T>
T FakeAnswer()
{
    if constexpr (std::is_pointer_v<T>) {
        alignas(16) static unsigned char marker[64];
        return reinterpret_cast<T>(marker);
    } else {
        return T(1);
    }
}
template <>
inline void FakeAnswer<void>()
{
}

// An argument as the log keeps it: a number, a cell range, a point or a text by value; anything
// else (a reference or a pointer) by the address it names, so that an argument handed on in another
// word's place shows.
template <class T>
std::string FakeArgText(const T& value)
{
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        return std::to_string((long long)value);
    } else if constexpr (std::is_pointer_v<T>) {
        char buf[32];
        std::snprintf(buf, sizeof(buf), "@%p", (const void*)value);
        return buf;
    } else if constexpr (std::is_same_v<T, CGXRange>) {
        return "range " + std::to_string(value.top) + "," + std::to_string(value.left) + "," +
               std::to_string(value.bottom) + "," + std::to_string(value.right);
    } else if constexpr (std::is_same_v<T, CPoint>) {
        return "point " + std::to_string(value.x) + "," + std::to_string(value.y);
    } else {
        return FakeArgText(&value);
    }
}
template <class... A>
std::vector<std::string> FakeArgTexts(const A&... args)
{
    return {FakeArgText(args)...};
}

struct FakeLog {
    std::vector<std::string> calls;
    CGXGridCore* pGrid = nullptr;
    std::vector<std::string> words; // the words after the grid of the last call
};

#define FAKE_OP(member, ret, entry, op, params, args)                                            \
    ret op GX_WITH_GRID_PARAMS params override                                                   \
    {                                                                                            \
        log.calls.push_back(#op);                                                                \
        log.pGrid = pGrid;                                                                       \
        log.words = FakeArgTexts args;                                                            \
        return FakeAnswer<ret>();                                                                \
    }

#define FAKE_CLASS(table, cls)                                                                   \
    class Fake##cls : public cls {                                                               \
    public:                                                                                      \
        FakeLog log;                                                                             \
        table(FAKE_OP, _)
// Each fake closes with the feature's operations that are not entries, then "};".

FAKE_CLASS(GX_SORT_ENTRIES, CGXGridSortImp)
    BOOL OnLButtonDblClkRowCol(CGXGridCore*, ROWCOL, ROWCOL, UINT, CPoint, UINT) override { return TRUE; }
};
FAKE_CLASS(GX_HIDECELLS_ENTRIES, CGXGridHideCellsImp)
    void InsertRowBits(CGXGridCore*, ROWCOL, ROWCOL) override {}
    void RemoveRowBits(CGXGridCore*, ROWCOL, ROWCOL) override {}
    void InsertColBits(CGXGridCore*, ROWCOL, ROWCOL) override {}
    void RemoveColBits(CGXGridCore*, ROWCOL, ROWCOL) override {}
};
FAKE_CLASS(GX_RESIZETOFIT_ENTRIES, CGXGridResizeToFitImp)
};
FAKE_CLASS(GX_USERSELECT_ENTRIES, CGXGridUserSelectRangeImp)
    BOOL SelectRangeClick(CGXGridCore*, ROWCOL, ROWCOL, UINT, CPoint, UINT) override { return TRUE; }
    void OnExtendSelection(CGXGridCore*, CPoint, UINT, ROWCOL, ROWCOL) override {}
};
FAKE_CLASS(GX_EXCELFRAME_ENTRIES, CGXGridExcelLikeFrameImp)
};
FAKE_CLASS(GX_EXCELFILL_ENTRIES, CGXGridExcelLikeFillImp)
    void OnFillPress(CGXGridCore*, CPoint, UINT, int, ROWCOL, ROWCOL) override {}
    BOOL OnFillMove(CGXGridCore*, CPoint, UINT, ROWCOL, ROWCOL) override { return FALSE; }
    void OnFillRelease(CGXGridCore*, CPoint, UINT) override {}
    void HideFillMarks(CGXGridCore*) override {}
};
FAKE_CLASS(GX_COVERED_ENTRIES, CGXGridCoveredCellsImp)
    void PrepareRemoveRows(CGXGridCore*, ROWCOL, ROWCOL, UINT&, int) override {}
    void PrepareRemoveCols(CGXGridCore*, ROWCOL, ROWCOL, UINT&, int) override {}
};
FAKE_CLASS(GX_FLOAT_ENTRIES, CGXGridFloatCellsImp)
};
FAKE_CLASS(GX_MERGE_ENTRIES, CGXGridMergeCellsImp)
};
FAKE_CLASS(GX_DRAGSELECT_ENTRIES, CGXGridUserDragSelectRangeImp)
};
FAKE_CLASS(GX_FINDREPLACE_ENTRIES, CGXGridFindReplaceImp)
};
// The command factory's entries record like every other fake's; its creators make nothing, and
// gathering undo information for a removal agrees.
class FakeCGXCommandFactory : public NullCommandFactory {
public:
    FakeLog log;
    GX_COMMAND_ENTRIES(FAKE_OP, _)
    BOOL UpdateUndoMenuText(CGXGridCore*, CCmdUI*) override
    {
        log.calls.push_back("UpdateUndoMenuText");
        return TRUE;
    }
    BOOL UpdateRedoMenuText(CGXGridCore*, CCmdUI*) override
    {
        log.calls.push_back("UpdateRedoMenuText");
        return TRUE;
    }
    BOOL ExecuteCommand(CGXCommand* pCmd, CGXGridCore* pGrid, int ctCmd) override
    {
        log.calls.push_back("ExecuteCommand");
        log.pGrid = pGrid;
        log.words = FakeArgTexts(pCmd, pGrid, ctCmd);
        return TRUE;
    }
    BOOL CollectRowStylesForUndo(CGXGridCore*, ROWCOL&, ROWCOL&, ROWCOL&, CObArray*&, CObArray*&,
                                  CGXLongOperation*) override
    {
        return TRUE;
    }
    BOOL CollectColStylesForUndo(CGXGridCore*, ROWCOL&, ROWCOL&, ROWCOL&, CObArray*&, CObArray*&,
                                  CGXLongOperation*) override
    {
        return TRUE;
    }
};
FAKE_CLASS(GX_EXTENSION_A_ENTRIES, CGXGridExtensionAImp)
};
FAKE_CLASS(GX_CUTPASTE_ENTRIES, CGXGridCutPasteImp)
};
FAKE_CLASS(GX_TEXTEXCHANGE_ENTRIES, CGXGridTextDataExchangeImp)
    CString GetCopyText(CGXGridCore*, ROWCOL nRow, ROWCOL nCol) override
    {
        CString s;
        s.Format("%u,%u", (unsigned)nRow, (unsigned)nCol);
        return s;
    }
};
FAKE_CLASS(GX_STYLEEXCHANGE_ENTRIES, CGXGridStyleDataExchangeImp)
};
FAKE_CLASS(GX_CLEARCELLS_ENTRIES, CGXGridClearCellsImp)
};
FAKE_CLASS(GX_DIRECTCOPYMOVE_ENTRIES, CGXGridDirectCopyMoveCellsImp)
};
FAKE_CLASS(GX_EXTENSION_C_ENTRIES, CGXGridExtensionCImp)
};
FAKE_CLASS(GX_EXTENSION_B_ENTRIES, CGXGridExtensionBImp)
};
FAKE_CLASS(GX_FREEZEMENU_ENTRIES, CGXGridFreezeMenuHelperImp)
};
FAKE_CLASS(GX_PRINT_ENTRIES, CGXGridPrintImp)
};
