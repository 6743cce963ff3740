// A formula sheet with the grid's data features installed (number parsing, date formats, the
// archive form of styles) and the locale pinned to US English.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "CGXFormulaSheet.h"
#include "FeatureFixture.h"

namespace gridtest {

class SheetTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        sheet = new CGXFormulaSheet;
    }
    void TearDown() override
    {
        delete sheet;
        FeatureTest::TearDown();
    }

    // Display text of a grid cell.
    std::string Value(DWORD row, DWORD col)
    {
        CString s;
        sheet->GetValueRowCol(row, col, s);
        return (LPCTSTR)s;
    }
    // Edit text of a grid cell.
    std::string Edit(DWORD row, DWORD col)
    {
        CString s;
        sheet->GetExpressionRowCol(row, col, s);
        return (LPCTSTR)s;
    }
    std::string Error()
    {
        CString s;
        return sheet->GetError(s) ? std::string((LPCTSTR)s) : std::string("<none>");
    }

    CGXFormulaSheet* sheet = nullptr;
};

} // namespace gridtest
