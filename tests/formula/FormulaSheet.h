// Test helper: one engine sheet with cells addressed by A1 text and values shown as short text.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "GXEngine.h"

class FormulaSheet {
public:
    FormulaSheet()
    {
        h = GXCreateFormulaEngine();
        GXSetSetting(h, GX_SET_AUTORECALC, 1);
    }
    ~FormulaSheet() { GXDeleteFormulaEngine(h); }
    FormulaSheet(const FormulaSheet&) = delete;
    FormulaSheet& operator=(const FormulaSheet&) = delete;

    static GX_RANGE Ref(const char* a1)
    {
        GX_RANGE r = {};
        if (!GXParseReference(a1, &r))
            std::abort();
        return r;
    }

    // "=..." a formula, a plain number, anything else a text.
    int Set(const char* a1, const char* text)
    {
        GX_RANGE r = Ref(a1);
        if (text[0] == '=')
            return GXStoreFormula(h, GXRangeTop(r), GXRangeLeft(r), text, nullptr);
        char* end = nullptr;
        double d = std::strtod(text, &end);
        if (*text && *end == 0)
            return GXStoreNumber(h, GXRangeTop(r), GXRangeLeft(r), d);
        return GXStoreText(h, GXRangeTop(r), GXRangeLeft(r), text);
    }

    // Marks the cell changed and recalculates, as an edit of the grid does.
    void Edit(const char* a1, const char* text)
    {
        Set(a1, text);
        GXAddChangedRange(h, Ref(a1));
        GXRecalculate(h);
    }

    GX_CELL* Cell(const char* a1)
    {
        GX_RANGE r = Ref(a1);
        return GXLookupCell(h, GXRangeTop(r), GXRangeLeft(r));
    }

    // "" no cell, "-" no value, "#N/A", "E<number>", a number with %.14g, or 'text'.
    std::string Value(const char* a1)
    {
        GX_CELL* c = Cell(a1);
        if (!c)
            return "";
        return ValueOf(c);
    }

    static std::string ValueOf(const GX_CELL* c)
    {
        char buf[600];
        switch (GXCellKind(c)) {
        case GX_CV_NONE: return "-";
        case GX_CV_NA: return "#N/A";
        case GX_CV_ERROR: std::snprintf(buf, sizeof(buf), "E%u", c->value.error.number); return buf;
        case GX_CV_NUMBER: std::snprintf(buf, sizeof(buf), "%.14g", c->value.number); return buf;
        case GX_CV_LONG_TEXT: return "'" + std::string(c->value.text) + "'";
        case GX_CV_SHORT_TEXT: return "'" + std::string(c->value.inl, strnlen(c->value.inl, 8)) + "'";
        default: return "?";
        }
    }

    std::string Text(const char* a1)
    {
        GX_CELL* c = Cell(a1);
        return c && c->formula ? GXFormulaString(h, c->formula) : std::string();
    }

    int h;
};

// Evaluates a formula for the cell at row 1, column 0 and describes the result like ValueOf;
// a parse failure gives "P<number>@<position>".
inline std::string Evaluate(int h, const char* text, uint32_t row = 1, uint32_t col = 0)
{
    GX_FORMULA f;
    if (!GXParseFormula(h, text, &f)) {
        char buf[64];
        std::snprintf(buf, sizeof(buf), "P%d@%d", GXLastErrorNumber(), GXLastErrorPosition());
        return buf;
    }
    GX_VALUE v = GXEvaluateFormula(h, row, col, &f, f.root);
    GXFreeFormulaNodes(&f);
    char buf[600];
    switch (v.kind) {
    case GX_VAL_NUMBER: std::snprintf(buf, sizeof(buf), "%.14g", v.u.number); break;
    case GX_VAL_STRING: std::snprintf(buf, sizeof(buf), "'%s'", v.u.text); break;
    case GX_VAL_ERROR: std::snprintf(buf, sizeof(buf), "E%u", v.u.error.number); break;
    case GX_VAL_CELL: std::snprintf(buf, sizeof(buf), "@%s", GXReferenceText(v.u.range)); break;
    case GX_VAL_RANGE: std::snprintf(buf, sizeof(buf), "@%s", GXReferenceText(v.u.range)); break;
    case GX_VAL_EMPTY: std::snprintf(buf, sizeof(buf), "empty"); break;
    default: std::snprintf(buf, sizeof(buf), "kind%d", v.kind); break;
    }
    GXFreeValue(&v);
    return buf;
}
