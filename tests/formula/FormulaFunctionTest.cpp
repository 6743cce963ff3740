// Function calls: without a library every call is refused; with one installed the argument
// rules, the call text and the evaluation of arguments apply.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FormulaSheet.h"

namespace formula_function_test {

namespace {

int Add(int argc, GX_VALUE* argv, GX_VALUE* result)
{
    double sum = 0;
    for (int i = 0; i < argc; ++i) {
        if (argv[i].kind != GX_VAL_NUMBER)
            return 0;
        sum += argv[i].u.number;
    }
    result->kind = GX_VAL_NUMBER;
    result->u.number = sum;
    return 1;
}

int Kinds(int argc, GX_VALUE* argv, GX_VALUE* result)
{
    static char text[64];
    text[0] = 0;
    for (int i = 0; i < argc; ++i)
        std::strcat(text, std::to_string(argv[i].kind).c_str());
    result->kind = GX_VAL_STRING;
    result->u.text = text;
    return 1;
}

const GX_FUNCTION_PARAM kTwoNumbers[] = {{0, 0}, {0, 0}};
const GX_FUNCTION_PARAM kRepeat[] = {{0, 0}, {0, 4}};                // one, then any number
const GX_FUNCTION_PARAM kOptional[] = {{0, 0}, {0, 2}};              // one, one optional
const GX_FUNCTION_PARAM kRaw[] = {{3, 1}, {3, 0}};                   // unevaluated, then as is
const GX_FUNCTION_DESC kFunctions[] = {
    {"PLUS", Add, 0, 2, kTwoNumbers},
    {"SUMALL", Add, 0, 2, kRepeat},
    {"OPT", Add, 0, 2, kOptional},
    {"KINDS", Kinds, 0, 2, kRaw},
    {"XVALUE", Add, 0, 2, kTwoNumbers},
};

class TestLibrary : public GXFunctionLibrary {
public:
    const GX_FUNCTION_DESC* Lookup(const char* name) override
    {
        for (const GX_FUNCTION_DESC& d : kFunctions)
            if (strcasecmp(d.name, name) == 0)
                return &d;
        return nullptr;
    }
};

TEST(FormulaFunctions, RefusedWithoutLibrary)
{
    FormulaSheet s;
    EXPECT_EQ(Evaluate(s.h, "=PLUS(1,2)"), "P227@1");
    EXPECT_EQ(Evaluate(s.h, "=1+@PLUS(1,2)"), "P227@3");
    EXPECT_EQ(GXLookupFunction("PLUS"), nullptr);
}

TEST(FormulaFunctions, ArgumentRulesWithLibrary)
{
    GXSetFunctionLibrary(new TestLibrary);
    FormulaSheet s;
    s.Set("A1", "5");
    s.Set("A2", "7.5");
    struct Case { const char* formula; const char* result; };
    const Case cases[] = {
        {"=PLUS(1,2)", "3"},
        {"=plus(A1,\"2\")", "7"},          // a reference resolved, a text read as a number
        {"=PLUS(1)", "P230@7"},
        {"=PLUS(1,2,3)", "P229@11"},
        {"=SUMALL(1,2,3,4)", "10"},
        {"=SUMALL()", "P230@8"},
        {"=OPT(1)", "1"},
        {"=OPT(1,2,3)", "P229@10"},
        {"=@PLUS(A1,A2)", "12.5"},
        {"=PLUS(1,\"x\")", "E128"},
        {"=KINDS(1+1,A1)", "'43'"},          // unevaluated, then a reference left as it is
        {"=NOPE(1)", "P227@1"},
        {"=AB10(1)", "P271@5"},             // AB10 is a cell, not a call
    };
    for (const Case& c : cases)
        EXPECT_EQ(Evaluate(s.h, c.formula), c.result) << c.formula;

    GX_FORMULA f;
    ASSERT_TRUE(GXParseFormula(s.h, "=xvalue(A1,A2)+plus(1,2)", &f));
    EXPECT_EQ(GXFormulaString(s.h, &f), "=XVALUE(A1,A2)+PLUS(1,2)");
    bool flagged = false;
    for (uint16_t i = 0; i < f.count; ++i)
        if (f.nodes[i].flags & GX_NF_NO_DEPENDENCY) {
            EXPECT_EQ(f.nodes[i].kind, GX_NODE_CELL);
            EXPECT_EQ(GXRangeTop(f.nodes[i].u.range), 2u);
            flagged = true;
        }
    EXPECT_TRUE(flagged);
    GXFreeFormulaNodes(&f);
    // A call makes a formula one with references: it waits for recalculation.
    s.Set("B1", "=PLUS(A1,1)");
    EXPECT_EQ(GXCellType(s.Cell("B1")), GX_CELL_FORMULA_REFS);
    GXRecalculate(s.h);
    EXPECT_EQ(s.Value("B1"), "6");
    GXSetFunctionLibrary(nullptr);
}

}  // namespace

}  // namespace formula_function_test
