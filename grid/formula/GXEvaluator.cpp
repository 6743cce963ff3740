// Evaluator and recalculation: values of compiled formulas, change detection in cells,
// dependency-first recomputation with cycle detection, constraint counting.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "GXEngine.h"
#include "GXEvalState.h"

namespace {

struct EvalError {
    uint32_t number;
    uint32_t extra;
};

// The innermost evaluation, or null between evaluations. GXEvaluateFormula and GXValueToCellState
// point it at a state on their own stack and put the outer one back before they return, so the
// pointer must not be kept.
GX_EVAL_STATE* g_eval = nullptr;

// Unlike Raise it neither tests g_eval nor looks at armed, so it may be called only while a state
// is installed and GXEvaluateFormula is there to catch.
[[noreturn]] void Throw(uint32_t number, uint32_t extra = 0)
{
    g_eval->errorNumber = number;
    g_eval->errorExtra = extra;
    throw EvalError{number, extra};
}

// Unwinds only an armed evaluation. With the unarmed state of GXValueToCellState it records the
// numbers and returns, so the code after a call must still leave a usable value.
void Raise(uint32_t number, uint32_t extra = 0)
{
    if (g_eval == nullptr)
        return;
    g_eval->errorNumber = number;
    g_eval->errorExtra = extra;
    if (g_eval->armed)
        throw EvalError{number, extra};
}

GX_VALUE Number(double d)
{
    GX_VALUE v;
    std::memset(&v, 0, sizeof(v));
    v.kind = GX_VAL_NUMBER;
    v.u.number = d;
    return v;
}

GX_VALUE ErrorValue(uint32_t number, uint32_t extra = 0)
{
    GX_VALUE v;
    std::memset(&v, 0, sizeof(v));
    v.kind = GX_VAL_ERROR;
    v.u.error.number = number;
    v.u.error.extra = extra;
    return v;
}

GX_VALUE Kind(int kind)
{
    GX_VALUE v;
    std::memset(&v, 0, sizeof(v));
    v.kind = kind;
    return v;
}

// The copy belongs to the current state's temps, which GXEvaluateFormula frees at the end except
// for the result. With no state installed the caller owns it. n excludes the terminator, so the
// source need not have one.
char* TempString(const char* text, size_t n)
{
    char* p = static_cast<char*>(GXAlloc(n + 1));
    std::memcpy(p, text, n);
    p[n] = 0;
    if (g_eval)
        g_eval->temps.push_back(p);
    return p;
}

GX_VALUE String(const char* text, size_t n)
{
    GX_VALUE v = Kind(GX_VAL_STRING);
    v.u.text = TempString(text, n);
    return v;
}

size_t CellTextLength(const GX_CELL* c)
{
    if (GXCellKind(c) == GX_CV_LONG_TEXT)
        return std::strlen(c->value.text);
    // An inline text of eight characters fills the array and has no terminator, so the count stops
    // at 8 where strlen would run on.
    size_t n = 0;
    while (n < 8 && c->value.inl[n]) ++n;
    return n;
}

const char* CellText(const GX_CELL* c)
{
    return GXCellKind(c) == GX_CV_LONG_TEXT ? c->value.text : c->value.inl;
}

bool BlankAsZero(int h) { return GXGetSheet(h)->settings[GX_SET_BLANK_ZERO] != 0; }

// A cell reference becomes the cell's value; numbers and strings stay; false when it cannot.
bool GXResolveOperand(int h, GX_VALUE& v)
{
    // True means only that v was handled: it may now be an error or an empty value, so callers
    // test the kind again.
    switch (v.kind) {
    case GX_VAL_NUMBER:
    case GX_VAL_STRING:
        return true;
    case GX_VAL_ERROR:
        Raise(v.u.error.number, v.u.error.extra);
        return true;
    case GX_VAL_CELL: {
        GX_CELL* c = GXLookupCell(h, GXRangeTop(v.u.range), GXRangeLeft(v.u.range));
        uint32_t k = c ? GXCellKind(c) : GX_CV_NONE;
        switch (k) {
        case GX_CV_NA: v = Kind(GX_VAL_EMPTY); return true;
        case GX_CV_ERROR:
            // During an evaluation this call unwinds, so 60 is reached only when resolving outside
            // one. With A1 in error, A1+1 therefore ends as 133, while a formula that is just A1
            // ends as 60.
            Raise(133);
            v = ErrorValue(60);
            return true;
        case GX_CV_NUMBER: v = Number(c->value.number); return true;
        case GX_CV_LONG_TEXT:
        case GX_CV_SHORT_TEXT: v = String(CellText(c), CellTextLength(c)); return true;
        default:
            // Nothing is raised here: the 60 is a value. In A1+1 with A1 blank and the setting
            // off, GXValueToNumber then sees a kind that is no number and fails with 128.
            v = BlankAsZero(h) ? Number(0) : ErrorValue(60);
            return true;
        }
    }
    default:
        return false;
    }
}

double StringToNumber(int h, const GX_VALUE& v)
{
    // Digits are not parsed here: "12"+1 fails with 128. Only the empty string counts, as 0, and
    // only with the blank-as-zero setting.
    if (BlankAsZero(h) && v.u.text && v.u.text[0] == 0)
        return 0;
    Throw(128);
}

double GXValueToNumber(int h, GX_VALUE v)
{
    switch (v.kind) {
    case GX_VAL_NUMBER: return v.u.number;
    case GX_VAL_STRING: return StringToNumber(h, v);
    case GX_VAL_CELL:
        GXResolveOperand(h, v);
        if (v.kind == GX_VAL_NUMBER) return v.u.number;
        if (v.kind == GX_VAL_STRING) return StringToNumber(h, v);
        Throw(128);
    case GX_VAL_ERROR: Throw(v.u.error.number, v.u.error.extra);
    default: Throw(128);
    }
}

int32_t CheckedInteger(double d)
{
    // The check comes first because casting a double beyond the target type is undefined. The
    // fraction is cut toward zero, -2.7 giving -2, and a value above INT32_MAX that passes the
    // check wraps, 4294967295 becoming -1.
    if (GXOutOf32Bits(d))
        Throw(136);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(d)));
}

int32_t GXValueToInteger(int h, GX_VALUE v)
{
    switch (v.kind) {
    case GX_VAL_ERROR: Throw(v.u.error.number, v.u.error.extra);
    case GX_VAL_NUMBER: return CheckedInteger(v.u.number);
    case GX_VAL_CELL:
        GXResolveOperand(h, v);
        if (v.kind == GX_VAL_NUMBER) return CheckedInteger(v.u.number);
        // A referenced cell that holds text or no value counts as 0 here, whereas a string written
        // in the formula fails with 128.
        return 0;
    default: Throw(128);
    }
}

GX_VALUE GXEvaluateNode(uint16_t index);

GX_VALUE Eval(uint16_t index)
{
    if (index == GX_NO_NODE || index >= g_eval->formula->count)
        Throw(284);
    return GXEvaluateNode(index);
}

const GX_NODE& NodeAt(uint16_t index) { return g_eval->formula->nodes[index]; }

int CompareForOp(uint32_t op, int cmp)
{
    switch (op) {
    case GX_OP_EQ: return cmp == 0;
    case GX_OP_NE: return cmp != 0;
    case GX_OP_LT: return cmp < 0;
    case GX_OP_GT: return cmp > 0;
    case GX_OP_LE: return cmp <= 0;
    default: return cmp >= 0;
    }
}

uint32_t CompareError(uint32_t op)
{
    switch (op) {
    case GX_OP_EQ: return 94;
    case GX_OP_NE: return 90;
    case GX_OP_LT: return 93;
    case GX_OP_GT: return 96;
    case GX_OP_LE: return 92;
    default: return 95;
    }
}

GX_VALUE Compare(int h, const GX_NODE& n)
{
    GX_VALUE a = Eval(n.link0);
    GX_VALUE b = Eval(n.link1);
    bool okA = GXResolveOperand(h, a), okB = GXResolveOperand(h, b);
    auto usable = [](const GX_VALUE& v) { return v.kind == GX_VAL_NUMBER || v.kind == GX_VAL_STRING; };
    if (!okA || !okB || !usable(a) || !usable(b))
        Throw(CompareError(n.u.op));
    if (a.kind == GX_VAL_NUMBER && b.kind == GX_VAL_NUMBER) {
        int cmp = a.u.number < b.u.number ? -1 : (a.u.number > b.u.number ? 1 : 0);
        // An ordered comparison with a NaN is false, so cmp came out as 0 and would read as equal.
        // Only GX_OP_NE holds for it.
        if (a.u.number != a.u.number || b.u.number != b.u.number)
            return Number(n.u.op == GX_OP_NE ? 1 : 0);
        return Number(CompareForOp(n.u.op, cmp));
    }
    if (a.kind == GX_VAL_STRING && b.kind == GX_VAL_STRING)
        return Number(CompareForOp(n.u.op, GXCompareStrings(a.u.text, b.u.text)));
    // A string is less than any number.
    int cmp = a.kind == GX_VAL_STRING ? -1 : 1;
    return Number(CompareForOp(n.u.op, cmp));
}

// Binary operators read link0 and link1, unary ones link1 alone. The left operand is stored in a
// local first because C++ leaves the order within one expression open; so when both sides fail,
// the error of the left one is the result.
GX_VALUE GXEvaluateExpression(const GX_NODE& n)
{
    int h = g_eval->h;
    switch (n.u.op) {
    case GX_OP_ADD: { double a = GXValueToNumber(h, Eval(n.link0)); return Number(a + GXValueToNumber(h, Eval(n.link1))); }
    case GX_OP_SUB: { double a = GXValueToNumber(h, Eval(n.link0)); return Number(a - GXValueToNumber(h, Eval(n.link1))); }
    case GX_OP_PLUS: return Number(GXValueToNumber(h, Eval(n.link1)));
    case GX_OP_NEG: return Number(-GXValueToNumber(h, Eval(n.link1)));
    case GX_OP_MUL: { double a = GXValueToNumber(h, Eval(n.link0)); return Number(a * GXValueToNumber(h, Eval(n.link1))); }
    case GX_OP_DIV: {
        double a = GXValueToNumber(h, Eval(n.link0));
        double b = GXValueToNumber(h, Eval(n.link1));
        if (b == 0)
            Throw(70);
        return Number(a / b);
    }
    case GX_OP_POW: {
        double a = GXValueToNumber(h, Eval(n.link0));
        double b = GXValueToNumber(h, Eval(n.link1));
        errno = 0;
        double r = std::pow(a, b);
        // A domain error, an overflow or a pole fails. Not every runtime reports them through errno:
        // a non-finite result of finite operands is the same failure. An underflow (a range error
        // with a finite result, which glibc reports) is the tiny or zero number it gives.
        if (errno == EDOM || (!std::isfinite(r) && std::isfinite(a) && std::isfinite(b)))
            Throw(70);
        return Number(r);
    }
    case GX_OP_MOD: {
        // Both operands are cut to integers first and the sign follows the left one: 7.9 and 3
        // give 1, -7 and 3 give -1.
        int32_t a = GXValueToInteger(h, Eval(n.link0));
        int32_t b = GXValueToInteger(h, Eval(n.link1));
        if (b == 0)
            Throw(122);
        if (b == -1)
            return Number(0);  // INT32_MIN % -1 would trap
        return Number(a % b);
    }
    case GX_OP_AND: {
        // The right side is not evaluated once the left one decides: 0 AND 1/0 is 0, not error 70.
        // GX_OP_OR stops in the same way on a non-zero left side.
        if (GXValueToNumber(h, Eval(n.link0)) == 0)
            return Number(0);
        return Number(GXValueToNumber(h, Eval(n.link1)) != 0 ? 1 : 0);
    }
    case GX_OP_OR: {
        if (GXValueToNumber(h, Eval(n.link0)) != 0)
            return Number(1);
        return Number(GXValueToNumber(h, Eval(n.link1)) != 0 ? 1 : 0);
    }
    case GX_OP_NOT: return Number(GXValueToNumber(h, Eval(n.link1)) == 0 ? 1 : 0);
    case GX_OP_BAND: {
        GX_VALUE a = Eval(n.link0);
        GX_VALUE b = Eval(n.link1);
        // One operator serves two purposes: two strings are joined, two numbers are combined bit
        // by bit, and a mix fails with 140. Cells are resolved first so that their contents choose
        // the case.
        if (!GXResolveOperand(h, a) || !GXResolveOperand(h, b))
            Throw(91);
        if (a.kind != b.kind)
            Throw(140);
        if (a.kind == GX_VAL_STRING) {
            size_t la = std::strlen(a.u.text), lb = std::strlen(b.u.text);
            // 511 characters is the longest result: 300 + 211 passes, 300 + 212 fails with 150.
            if (la + lb >= 512)
                Throw(150);
            std::string s(a.u.text, la);
            s.append(b.u.text, lb);
            return String(s.data(), s.size());
        }
        return Number(GXValueToInteger(h, a) & GXValueToInteger(h, b));
    }
    case GX_OP_BOR: { int32_t a = GXValueToInteger(h, Eval(n.link0)); return Number(a | GXValueToInteger(h, Eval(n.link1))); }
    case GX_OP_BXOR: { int32_t a = GXValueToInteger(h, Eval(n.link0)); return Number(a ^ GXValueToInteger(h, Eval(n.link1))); }
    case GX_OP_BNOT: return Number(~GXValueToInteger(h, Eval(n.link1)));
    case GX_OP_SHL: {
        int32_t a = GXValueToInteger(h, Eval(n.link0));
        // Masking keeps the count in 0 to 31, as a shift by 32 or more is undefined: a count of 33
        // shifts by 1. The left side shifts as unsigned so that a negative value is defined too.
        uint32_t b = static_cast<uint32_t>(GXValueToInteger(h, Eval(n.link1))) & 31u;
        return Number(static_cast<int32_t>(static_cast<uint32_t>(a) << b));
    }
    case GX_OP_SHR: {
        int32_t a = GXValueToInteger(h, Eval(n.link0));
        uint32_t b = static_cast<uint32_t>(GXValueToInteger(h, Eval(n.link1))) & 31u;
        return Number(a >> b);
    }
    case GX_OP_EQ: case GX_OP_NE: case GX_OP_LT: case GX_OP_GT: case GX_OP_LE: case GX_OP_GE:
        return Compare(h, n);
    case GX_OP_COND: {
        double c = GXValueToNumber(h, Eval(n.link0));
        // link1 names an extra node whose own links are the two branches. It is read without Eval,
        // hence the separate bounds test, and only the chosen branch is evaluated, so an error in
        // the other one does not show.
        if (n.link1 >= g_eval->formula->count)
            Throw(284);
        const GX_NODE& ext = NodeAt(n.link1);
        return Eval(c != 0 ? ext.link0 : ext.link1);
    }
    case GX_OP_RANGE: {
        GX_VALUE a = Eval(n.link0);
        GX_VALUE b = Eval(n.link1);
        if (a.kind != GX_VAL_CELL || b.kind != GX_VAL_CELL)
            Throw(141);
        GX_VALUE r = Kind(GX_VAL_RANGE);
        GX_RANGE rg = {};
        GXRangeSet(rg, GXRangeTop(a.u.range), GXRangeLeft(a.u.range), GXRangeTop(b.u.range),
                   GXRangeLeft(b.u.range));
        // Each operand is a single cell with its own flags in the ROW1 and COL1 bits. Those of the
        // left one stay in place; those of the right one move to the ROW2 and COL2 bits of the
        // second corner. GXNormalizeRange must get corners and flags together, so it comes last.
        rg.w[2] |= a.u.range.w[2] & (GX_R_ROW1_ABS | GX_R_COL1_ABS);
        if (b.u.range.w[2] & GX_R_ROW1_ABS) rg.w[2] |= GX_R_ROW2_ABS;
        if (b.u.range.w[2] & GX_R_COL1_ABS) rg.w[2] |= GX_R_COL2_ABS;
        GXNormalizeRange(rg);
        r.u.range = rg;
        return r;
    }
    case GX_OP_PERCENT: return Number(GXValueToNumber(h, Eval(n.link1)) * 0.01);
    case GX_OP_ERROR: return ErrorValue(89);
    default: Throw(278);
    }
}

GX_VALUE GXEvaluateFunction(const GX_NODE& n)
{
    const GX_FUNCTION_DESC* d = n.u.function;
    if (d == nullptr)
        Throw(227);
    std::vector<GX_VALUE> args;
    int guard = 0;
    // Arguments form a chain of nodes: link0 is the argument's expression, link1 the next
    // argument. The guard stops a chain that loops back on itself after GX_MAX_NODES steps.
    for (uint16_t a = n.link1; a != GX_NO_NODE && guard++ < static_cast<int>(GX_MAX_NODES);) {
        if (a >= g_eval->formula->count)
            Throw(284);
        const GX_NODE& arg = NodeAt(a);
        GX_VALUE v;
        if (arg.flags & GX_NF_UNEVALUATED) {
            v = Kind(GX_VAL_UNEVALUATED);
            v.u.expr.nodes = g_eval->formula->nodes;
            v.u.expr.index = arg.link0;
        } else {
            v = Eval(arg.link0);
            if (arg.u.arg.type <= 2) {
                if (v.kind == GX_VAL_CELL)
                    GXResolveOperand(g_eval->h, v);
                // Here a string may stand for a number, unlike in arithmetic, but all of it must
                // parse: "12" gives 12, while "12x", "12 " and the empty string fail with 128.
                if (v.kind == GX_VAL_STRING) {
                    char* end = nullptr;
                    double x = std::strtod(v.u.text, &end);
                    if (end == v.u.text || *end != 0)
                        Throw(128);
                    v = Number(x);
                }
            }
        }
        args.push_back(v);
        a = arg.link1;
    }
    GX_VALUE result = Number(0);
    if (!d->noHandler && d->handler) {
        if (!d->handler(static_cast<int>(args.size()), args.data(), &result))
            Throw(g_eval->errorNumber ? g_eval->errorNumber : 97);
        // The handler's text is copied into the evaluation's temps, so that GXEvaluateFormula can
        // release it or hand it on like its own strings.
        if (result.kind == GX_VAL_STRING && result.u.text)
            result.u.text = TempString(result.u.text, std::strlen(result.u.text));
    }
    return result;
}

GX_VALUE EvalNodeOf(const GX_NODE& n);

// A number that is not finite (an overflow, or infinity times zero) is the floating-point error,
// never a value a cell shows as "inf" or "nan".
GX_VALUE GXEvaluateNode(uint16_t index)
{
    GX_VALUE v = EvalNodeOf(NodeAt(index));
    // Tested at each node and not only at the root: otherwise 1e308*10 > 1 would come out as 1 and
    // hide the overflow. It fails with 40.
    if (v.kind == GX_VAL_NUMBER && !std::isfinite(v.u.number))
        Throw(40);
    return v;
}

GX_VALUE EvalNodeOf(const GX_NODE& n)
{
    switch (n.kind) {
    case GX_NODE_OPERATOR: return GXEvaluateExpression(n);
    case GX_NODE_NUMBER: return Number(n.u.number);
    case GX_NODE_STRING: {
        const char* s = n.u.text ? n.u.text : "";
        return String(s, std::strlen(s));
    }
    // References come back as addresses, unread: GX_OP_RANGE needs the address, and the other
    // operators resolve it when they want the value.
    case GX_NODE_CELL: { GX_VALUE v = Kind(GX_VAL_CELL); v.u.range = n.u.range; return v; }
    case GX_NODE_RANGE: { GX_VALUE v = Kind(GX_VAL_RANGE); v.u.range = n.u.range; return v; }
    case GX_NODE_NAMED_CELL:
    case GX_NODE_NAMED_RANGE: {
        if (n.u.name == nullptr)
            Throw(283);
        GX_VALUE v = Kind(n.kind == GX_NODE_NAMED_CELL ? GX_VAL_CELL : GX_VAL_RANGE);
        v.u.range = n.u.name->range;
        return v;
    }
    case GX_NODE_NAME: Throw(283);
    case GX_NODE_FUNCTION: return GXEvaluateFunction(n);
    case GX_NODE_RELATIVE: {
        // The position is kept in double so that an offset leading below zero or far beyond the
        // grid cannot wrap before the test. From row 5 an offset of -2.9 is cut to -2 and gives
        // row 3; from row 2 it gives row 0 and fails with 110.
        double row = g_eval->row, col = g_eval->col;
        if (n.u.rel.rowExpr != GX_NO_NODE)
            row += std::trunc(GXValueToNumber(g_eval->h, Eval(n.u.rel.rowExpr)));
        if (n.u.rel.colExpr != GX_NO_NODE)
            col += std::trunc(GXValueToNumber(g_eval->h, Eval(n.u.rel.colExpr)));
        if (!(row >= 1 && row <= GX_MAX_ROW && col >= 0 && col <= GX_MAX_COL))
            Throw(110);
        GX_VALUE v = Kind(GX_VAL_CELL);
        GXRangeSet(v.u.range, static_cast<uint32_t>(row), static_cast<uint32_t>(col),
                   static_cast<uint32_t>(row), static_cast<uint32_t>(col));
        v.u.range.w[2] |= GX_R_SINGLE;
        return v;
    }
    default: Throw(284);
    }
}

}  // namespace

int GXCompareStrings(const char* a, const char* b)
{
    std::string x(a ? a : ""), y(b ? b : "");
    GXTrimRight(&x[0]);
    GXTrimRight(&y[0]);
    return std::strcmp(x.c_str(), y.c_str());
}

void GXFreeValue(GX_VALUE* v)
{
    if (v->kind == GX_VAL_STRING) {
        GXFree(v->u.text);
        v->u.text = nullptr;
    }
}

// Runs one expression of a formula, the value or the constraint depending on root, on behalf of
// the given cell. Failures come back as an error value, and both catch blocks fall through to the
// clean-up. A string in the result belongs to the caller, who stores it or passes it to
// GXFreeValue.
GX_VALUE GXEvaluateFormula(int h, uint32_t row, uint32_t col, const GX_FORMULA* f, uint16_t root)
{
    GX_EVAL_STATE state;
    state.h = h;
    state.row = row;
    state.col = col;
    state.formula = f;
    GX_EVAL_STATE* outer = g_eval;
    g_eval = &state;
    GXSetLastError(0, GXLastErrorNumber(), GXLastErrorPosition());  // clears the flag
    state.armed = 255;
    GX_VALUE v;
    try {
        if (f == nullptr || f->nodes == nullptr || root == GX_NO_NODE || root >= f->count)
            Throw(284);
        v = GXEvaluateNode(root);
        GXSetLastError(0, 0, GXLastErrorPosition());
    } catch (const EvalError& e) {
        v = ErrorValue(e.number, e.extra);
    } catch (...) {
        // Nothing may escape into the grid's window procedures: an allocation failure of the
        // registry or of a string ends this evaluation only.
        v = ErrorValue(5);
    }
    state.armed = 0;
    // The result string goes to the caller; every other string made here is released.
    for (char* t : state.temps)
        if (!(v.kind == GX_VAL_STRING && t == v.u.text))
            GXFree(t);
    g_eval = outer;
    return v;
}

namespace {

void FreeLongText(GX_CELL* c)
{
    // Must run before a new value or kind is stored, while the kind still tells that value.text is
    // an owned pointer.
    if (GXCellKind(c) == GX_CV_LONG_TEXT) {
        GXFree(c->value.text);
        c->value.text = nullptr;
    }
}

// Turns a result into what a cell can hold: references resolved, ranges refused.
GX_VALUE GXValueToCellState(int h, GX_VALUE v)
{
    if (v.kind == GX_VAL_CELL) {
        GX_EVAL_STATE quiet;  // resolution outside an evaluation only records errors
        quiet.h = h;
        GX_EVAL_STATE* outer = g_eval;
        g_eval = &quiet;
        GXResolveOperand(h, v);
        g_eval = outer;
        // the copy made while resolving is handed over to the caller
    }
    if (v.kind == GX_VAL_RANGE || v.kind == GX_VAL_UNEVALUATED || v.kind == GX_VAL_CELL)
        return ErrorValue(149);
    return v;
}

}  // namespace

// Stores the new result and sets the changed bit only if it differs from what the cell holds; an
// equal result leaves that bit as it was. A new text is either handed to the cell or freed on each
// path. Dependent cells are not touched: GXRecalcCellTree sees to their order.
int GXRecalcCell(int h, GX_CELL* cell)
{
    if (cell == nullptr || cell->formula == nullptr)
        return 0;
    GX_SHEET* s = GXGetSheet(h);
    GX_VALUE v = GXValueToCellState(h, GXEvaluateFormula(h, cell->row, cell->col, cell->formula, cell->formula->root));
    switch (v.kind) {
    case GX_VAL_EMPTY:
        // A value that became empty is a change the grid must repaint.
        if (GXCellKind(cell) == GX_CV_NA)
            break;
        FreeLongText(cell);
        GXSetCellKind(cell, GX_CV_NA);
        cell->flags |= GX_CF_CHANGED;
        break;
    case GX_VAL_ERROR:
        if (GXCellKind(cell) == GX_CV_ERROR && cell->value.error.number == v.u.error.number &&
            cell->value.error.extra == v.u.error.extra)
            break;
        FreeLongText(cell);
        cell->value.error.number = v.u.error.number;
        cell->value.error.extra = v.u.error.extra;
        GXSetCellKind(cell, GX_CV_ERROR);
        cell->flags |= GX_CF_CHANGED;
        // The request covers one report: the first cell whose error changes takes it, and the
        // clearing keeps later cells and the constraint count of the same pass from overwriting
        // the message.
        if (s->reportNext) {
            GX_ERROR_INFO info = {cell->row, cell->col, v.u.error.number, nullptr};
            GXReportCellError(h, info);
            s->reportNext = 0;
        }
        break;
    case GX_VAL_NUMBER: {
        // A zero result is stored without its sign: -0 would show as "-0".
        const double d = v.u.number == 0 ? 0.0 : v.u.number;
        // The sign test makes a stored -0 count as different, so it is replaced although -0 == 0.
        if (GXCellKind(cell) == GX_CV_NUMBER && cell->value.number == d && !std::signbit(cell->value.number))
            break;
        FreeLongText(cell);
        cell->value.number = d;
        GXSetCellKind(cell, GX_CV_NUMBER);
        cell->flags |= GX_CF_CHANGED;
        break;
    }
    case GX_VAL_STRING: {
        size_t n = std::strlen(v.u.text);
        // Up to eight characters fit in the cell itself, so "ABCDEFGH" is stored inline and a
        // ninth character needs the allocated form.
        if (n > 8) {
            if (GXCellKind(cell) == GX_CV_LONG_TEXT && std::strcmp(cell->value.text, v.u.text) == 0) {
                GXFree(v.u.text);
                break;
            }
            FreeLongText(cell);
            cell->value.text = v.u.text;
            GXSetCellKind(cell, GX_CV_LONG_TEXT);
        } else {
            char inl[8];
            GXStoreShortString(inl, v.u.text, 0);
            GXFree(v.u.text);
            if (GXCellKind(cell) == GX_CV_SHORT_TEXT && std::memcmp(inl, cell->value.inl, 8) == 0)
                break;
            FreeLongText(cell);
            std::memcpy(cell->value.inl, inl, 8);
            GXSetCellKind(cell, GX_CV_SHORT_TEXT);
        }
        cell->flags |= GX_CF_CHANGED;
        break;
    }
    default:
        break;
    }
    cell->flags |= GX_CF_CURRENT;
    return 1;
}

int GXCheckConstraint(int h, GX_CELL* cell)
{
    if (cell->formula == nullptr || cell->formula->constraint == GX_NO_NODE)
        return 1;
    GX_VALUE v = GXValueToCellState(h, GXEvaluateFormula(h, cell->row, cell->col, cell->formula,
                                                  cell->formula->constraint));
    // Only a numeric 0 breaks a constraint. An error, a text or an empty result counts as met.
    bool violated = v.kind == GX_VAL_NUMBER && v.u.number == 0;
    GXFreeValue(&v);
    bool was = (cell->flags & GX_CF_VIOLATED) != 0;
    if (violated)
        cell->flags |= GX_CF_VIOLATED;
    else
        cell->flags &= ~GX_CF_VIOLATED;
    if (was != violated)
        cell->flags |= GX_CF_CHANGED;
    return violated ? 0 : 1;
}

// ---- changed ranges --------------------------------------------------------------------------

void GXAddChangedRange(int h, const GX_RANGE& range)
{
    GX_SHEET* s = GXGetSheet(h);
    for (GX_CHANGED_RANGE* c = s->changed; c; c = c->next)
        if (GXRangeEqual(c->range, range))
            return;
    GX_CHANGED_RANGE* n = static_cast<GX_CHANGED_RANGE*>(GXAlloc(sizeof(GX_CHANGED_RANGE)));
    n->range = range;
    n->next = s->changed;
    s->changed = n;
}

void GXClearChangedRanges(int h)
{
    GX_SHEET* s = GXGetSheet(h);
    while (s->changed) {
        GX_CHANGED_RANGE* n = s->changed->next;
        GXFree(s->changed);
        s->changed = n;
    }
}

namespace {

bool IsReference(const GX_NODE& n)
{
    // A name node without a name is left out because NodeRange reads n.u.name without a test.
    return n.kind == GX_NODE_CELL || n.kind == GX_NODE_RANGE ||
           ((n.kind == GX_NODE_NAMED_CELL || n.kind == GX_NODE_NAMED_RANGE) && n.u.name != nullptr);
}

const GX_RANGE& NodeRange(const GX_NODE& n)
{
    return (n.kind == GX_NODE_CELL || n.kind == GX_NODE_RANGE) ? n.u.range : n.u.name->range;
}

bool GXCellAffectedByChanges(GX_SHEET* s, GX_CELL* c)
{
    // An empty list means that the changes are unknown, not that there are none: each cell then
    // counts as affected. Registering a first range therefore narrows the work.
    if (s->changed == nullptr)
        return true;
    for (GX_CHANGED_RANGE* r = s->changed; r; r = r->next)
        if (GXRangeContains(r->range, c->row, c->col))
            return true;
    // Only direct references count. With B1 = A1 and C1 = B1, a change in A1 marks B1 here; C1
    // follows in the walk, when AfterDependency finds B1 computed later than C1.
    const GX_FORMULA* f = c->formula;
    if (!f)
        return false;
    for (uint16_t i = 0; i < f->count; ++i) {
        const GX_NODE& n = f->nodes[i];
        // A relative reference names its cell only when evaluated: every change may reach it.
        if (n.kind == GX_NODE_RELATIVE)
            return true;
        if (!IsReference(n))
            continue;
        const GX_RANGE& nr = NodeRange(n);
        bool single = n.kind == GX_NODE_CELL || n.kind == GX_NODE_NAMED_CELL;
        for (GX_CHANGED_RANGE* r = s->changed; r; r = r->next) {
            if (single ? GXRangeContains(r->range, GXRangeTop(nr), GXRangeLeft(nr)) : GXRangeTest(r->range, nr))
                return true;
        }
    }
    return false;
}

// Nodes of the constraint expression are not dependencies of the value.
void MarkSubtree(const GX_FORMULA* f, uint16_t root, std::vector<bool>& skip)
{
    std::vector<uint16_t> todo;
    if (root != GX_NO_NODE) todo.push_back(root);
    while (!todo.empty()) {
        uint16_t i = todo.back();
        todo.pop_back();
        // skip doubles as the visited set, so a node linked twice is expanded once and a loop of
        // links ends. Out-of-range links are dropped here, so the pushes below need no test.
        if (i >= f->count || skip[i])
            continue;
        skip[i] = true;
        const GX_NODE& n = f->nodes[i];
        if (n.kind == GX_NODE_RELATIVE) {
            todo.push_back(n.u.rel.rowExpr);
            todo.push_back(n.u.rel.colExpr);
        }
        if (n.kind == GX_NODE_CELL || n.kind == GX_NODE_RANGE || n.kind == GX_NODE_NUMBER ||
            n.kind == GX_NODE_STRING || n.kind == GX_NODE_NAMED_CELL || n.kind == GX_NODE_NAMED_RANGE)
            continue;
        todo.push_back(n.link0);
        todo.push_back(n.link1);
    }
}

// The state of one formula cell in the walk. node and it say where to resume the search for
// dependencies once a deeper frame has finished. index and low are those of Tarjan's algorithm for
// strongly connected components: low equal to index means that no earlier open cell was reached,
// so the group can be closed.
struct TreeFrame {
    GX_CELL* cell;
    int node;
    bool needs;
    bool inRange;
    // A cell that refers to itself alone has low equal to index and nobody waiting, so this cycle
    // needs a sign of its own.
    bool usesItself;
    uint32_t index;      // order of discovery in this walk
    uint32_t low;        // the earliest discovered cell still open that this one reaches
    size_t waitingFrom;  // where the cells finished below this one start in the waiting list
    GX_CELL* pending;    // a dependency being computed below this frame
    uint32_t pendingLow;
    GX_ITERATOR it;
    std::vector<bool> skip;
};

// One depth-first walk from a formula cell. A cell stays open (its on-path bit set) until the
// cycle it lies on, if any, is closed: then every cell of the cycle is known together, before
// any of them is computed.
struct TreeWalk {
    std::deque<TreeFrame> stack;
    std::vector<GX_CELL*> open;
    std::unordered_map<const GX_CELL*, uint32_t> index;  // discovery order of the open cells
    std::vector<std::pair<GX_CELL*, bool>> waiting;     // finished cells of an open cycle, needing computation
    uint32_t counter = 0;
};

bool HasFormula(const GX_CELL* c)
{
    uint32_t t = GXCellType(c);
    return (t == GX_CELL_FORMULA_REFS || t == GX_CELL_FORMULA) && c->formula != nullptr;
}

// Starts a cell that has a formula. The visited bit outlives this walk, so later walks of the same
// pass take the cell as done; the on-path bit goes when its group is closed.
void PushFrame(TreeWalk& w, GX_CELL* cell)
{
    // The in-cycle bit is found again by this walk.
    cell->flags |= GX_CF_VISITED | GX_CF_ON_PATH;
    cell->flags &= ~GX_CF_IN_CYCLE;
    TreeFrame f;
    f.cell = cell;
    f.node = -1;
    f.needs = (cell->flags & GX_CF_DIRTY) != 0;
    f.inRange = false;
    f.usesItself = false;
    f.index = f.low = w.counter++;
    f.waitingFrom = w.waiting.size();
    f.pending = nullptr;
    f.pendingLow = 0;
    f.skip.assign(cell->formula->count, false);
    MarkSubtree(cell->formula, cell->formula->constraint, f.skip);
    for (uint16_t i = 0; i < cell->formula->count; ++i)
        if (cell->formula->nodes[i].flags & GX_NF_NO_DEPENDENCY)
            f.skip[i] = true;
    w.index[cell] = f.index;
    w.open.push_back(cell);
    w.stack.push_back(std::move(f));
}

void AfterDependency(GX_SHEET* s, TreeFrame& f, GX_CELL* dep)
{
    if (dep->flags & GX_CF_IN_CYCLE)
        s->cycleFound = 1;
    // The dependency was computed after this cell. At generation 7 one computed in this pass
    // carries 7, so a cell last computed at 6 needs work even if no change marked it dirty.
    if (f.cell->generation < dep->generation)
        f.needs = true;
}

void ComputeCell(int h, GX_SHEET* s, GX_CELL* c)
{
    if (!(c->flags & GX_CF_IN_TABLE))
        return;
    GXRecalcCell(h, c);
    c->flags &= ~GX_CF_DIRTY;
    c->generation = s->generation;
}

// The cell a relative reference names, found by evaluating it for its formula's cell.
GX_CELL* RelativeTarget(int h, const GX_CELL* cell, uint16_t node)
{
    // Finding the target is only a probe, so the last error it disturbs is put back. A reference
    // that fails or names a cell not stored gives null and no dependency.
    const int flag = GXLastErrorFlag(), number = GXLastErrorNumber(), position = GXLastErrorPosition();
    GX_VALUE v = GXEvaluateFormula(h, cell->row, cell->col, cell->formula, node);
    GXSetLastError(flag, number, position);
    GX_CELL* target = nullptr;
    if (v.kind == GX_VAL_CELL)
        target = GXLookupCell(h, GXRangeTop(v.u.range), GXRangeLeft(v.u.range));
    GXFreeValue(&v);
    return target;
}

bool IsDependency(const GX_NODE& n)
{
    return IsReference(n) || n.kind == GX_NODE_RELATIVE;
}

// A finished cell that closes what it opened: alone it is computed when it needs to be; on a
// cycle every cell of the cycle is marked, and computed (in the order they finished) only when
// iterations are allowed; without them the cycle's values stay as they are rather than moving on
// from their own stale values.
void CloseCells(int h, GX_SHEET* s, TreeWalk& w, const TreeFrame& f, bool compute)
{
    GX_CELL* c = f.cell;
    // The cell reaches an earlier open one, so its cycle is not complete yet. Take A1 = B1 and B1
    // = A1, walked from A1: A1 has index 0, B1 index 1. B1 finds A1 open, its low drops to 0 and
    // it waits here; A1 then ends with low 0 equal to index 0 and closes both.
    if (f.low != f.index) {
        w.waiting.emplace_back(c, compute && f.needs);
        return;
    }
    GX_CELL* top;
    // Members discovered after c lie above it in open, so popping down to c removes just its
    // group.
    do {
        top = w.open.back();
        w.open.pop_back();
        top->flags &= ~GX_CF_ON_PATH;
        w.index.erase(top);
    } while (top != c);
    if (w.waiting.size() == f.waitingFrom && !f.usesItself) {
        if (compute && f.needs)
            ComputeCell(h, s, c);
        return;
    }
    w.waiting.emplace_back(c, compute && f.needs);
    bool needs = false;
    // One cell in need makes the whole cycle be computed, since its members depend on each other.
    for (size_t i = f.waitingFrom; i < w.waiting.size(); ++i) {
        w.waiting[i].first->flags |= GX_CF_IN_CYCLE;
        needs = needs || w.waiting[i].second;
    }
    s->cycleFound = 1;
    for (size_t i = f.waitingFrom; i < w.waiting.size(); ++i) {
        GX_CELL* m = w.waiting[i].first;
        // Clearing the dirty bit here keeps these cells from making each later pass due, although
        // they were not computed.
        if (s->settings[GX_SET_ITERATIONS] == 0) {
            m->flags &= ~GX_CF_DIRTY;
            m->flags |= GX_CF_CURRENT;
        } else if (needs) {
            ComputeCell(h, s, m);
        }
    }
    // Cuts off just this group; entries before waitingFrom belong to cycles still open further up
    // the walk.
    w.waiting.resize(f.waitingFrom);
}

// Depth-first computation with an explicit stack: long chains of dependent cells must not
// exhaust the machine stack. A deque never moves its frames as it grows: a vector's
// reallocations of a 100,000-frame stack took five times the computation itself.
void GXRecalcCellTree(int h, GX_CELL* start)
{
    GX_SHEET* s = GXGetSheet(h);
    if (start->flags & GX_CF_VISITED)
        return;
    TreeWalk w;
    PushFrame(w, start);
    while (!w.stack.empty()) {
        TreeFrame& f = w.stack.back();
        // A dependency pushed from this frame has finished. Its low and generation are taken in
        // only now because they were not known when it was pushed.
        if (f.pending) {
            f.low = std::min(f.low, f.pendingLow);
            AfterDependency(s, f, f.pending);
            f.pending = nullptr;
        }
        GX_CELL* dep = nullptr;
        // A cell not in the table ends its frame at once and is not computed, yet it still passes
        // through CloseCells so that its on-path bit and its open entry go away.
        bool finished = !(f.cell->flags & GX_CF_IN_TABLE);
        bool compute = !finished;
        while (!finished && dep == nullptr) {
            // Ranges are read one cell at a time through the iterator in the frame, so the
            // position survives while a dependency is computed.
            if (f.inRange) {
                dep = GXIterNext(&f.it);
                if (dep == nullptr) {
                    f.inRange = false;
                    continue;
                }
                if (!HasFormula(dep))
                    dep = nullptr;
                continue;
            }
            const GX_FORMULA* fo = f.cell->formula;
            // Advancing before testing keeps a resumed frame from returning to the node it has
            // just handled; node starts at -1 so that node 0 is not missed.
            do {
                ++f.node;
            } while (f.node < fo->count && (f.skip[f.node] || !IsDependency(fo->nodes[f.node])));
            if (f.node >= fo->count) {
                finished = true;
                break;
            }
            const GX_NODE& n = fo->nodes[f.node];
            if (n.kind == GX_NODE_RELATIVE) {
                GX_CELL* c = RelativeTarget(h, f.cell, static_cast<uint16_t>(f.node));
                if (c && HasFormula(c))
                    dep = c;
                continue;
            }
            const GX_RANGE& r = NodeRange(n);
            if (n.kind == GX_NODE_CELL || n.kind == GX_NODE_NAMED_CELL) {
                GX_CELL* c = GXLookupCell(h, GXRangeTop(r), GXRangeLeft(r));
                if (c && HasFormula(c))
                    dep = c;
            } else {
                GXIterStart(h, r, GX_POOL_CONST | GX_POOL_REFS, &f.it);
                f.inRange = true;
            }
        }
        if (finished) {
            // The frame is moved out because pop_back destroys it, while CloseCells and the parent
            // still need its data. CloseCells runs first so that the parent sees the generation of
            // a dependency computed there.
            const TreeFrame done = std::move(f);
            w.stack.pop_back();
            CloseCells(h, s, w, done, compute);
            if (!w.stack.empty()) {
                w.stack.back().pending = done.cell;
                w.stack.back().pendingLow = done.low;
            }
            continue;
        }
        if (dep == f.cell)
            f.usesItself = true;
        if (dep->flags & GX_CF_ON_PATH) {
            // Also reached for a finished cell whose group is still open: referring to it ties
            // this cell to the same group.
            f.low = std::min(f.low, w.index[dep]);
        } else if (!(dep->flags & GX_CF_VISITED)) {
            PushFrame(w, dep);  // f is invalid from here on
            continue;
        }
        AfterDependency(s, f, dep);
    }
}

int GXCountConstraintViolations(int h)
{
    GX_SHEET* s = GXGetSheet(h);
    int count = 0;
    for (int p = 0; p < 2; ++p) {
        GX_ITERATOR it;
        GXIterPoolStart(&s->pools[p], &it);
        while (GX_CELL* c = GXIterNext(&it)) {
            if (!(c->flags & GX_CF_IN_TABLE) || GXCellKind(c) == GX_CV_ERROR)
                continue;
            if (!GXCheckConstraint(h, c))
                ++count;
        }
    }
    return count;
}

// One pass in three steps: mark what the changes touch, compute by walks, check the constraints.
// Marking must be complete before the first walk, because PushFrame reads the dirty bits and the
// walk relies on cleared visited bits.
int GXRecalcPass(int h)
{
    GX_SHEET* s = GXGetSheet(h);
    bool due = false;
    GX_ITERATOR it;
    GXIterPoolStart(&s->pools[1], &it);
    while (GX_CELL* c = GXIterNext(&it)) {
        if (!(c->flags & GX_CF_IN_TABLE))
            continue;
        // The in-cycle bit stays until a walk finds the cell again.
        c->flags &= ~(GX_CF_VISITED | GX_CF_ON_PATH);
        if (GXCellAffectedByChanges(s, c)) {
            c->flags |= GX_CF_DIRTY;
            c->flags &= ~GX_CF_CURRENT;
            due = true;
        } else if (c->flags & GX_CF_DIRTY) {
            due = true;  // an edit left it to compute (a reference of it became an error)
        }
    }
    if (due) {
        // Raised before the walks so that a cell computed in this pass is newer than those
        // computed before it.
        s->generation++;
        if (s->settings[GX_SET_AUTORECALC] == 1) {
            GXIterPoolStart(&s->pools[1], &it);
            while (GX_CELL* c = GXIterNext(&it))
                if ((c->flags & GX_CF_IN_TABLE) && !(c->flags & GX_CF_VISITED) && HasFormula(c))
                    GXRecalcCellTree(h, c);
        }
    }
    int violations = 0;
    // Every pass checks them, a report pending or not: a cell's violation mark is what it shows
    // and what the archive keeps, so it must not go stale while an earlier report waits.
    if (s->settings[GX_SET_CONSTRAINTS]) {
        // The count refreshes the marks in any case; the number is shown and returned only while a
        // report is pending, which a cell error in this pass may already have used up.
        violations = GXCountConstraintViolations(h);
        if (!s->reportNext)
            violations = 0;
        else if (violations == 1)
            std::snprintf(s->message, sizeof(s->message), "There is 1 constraint violation!");
        else if (violations > 1)
            std::snprintf(s->message, sizeof(s->message), "There are %d constraint violations!", violations);
        if (violations)
            s->reportNext = 0;
    }
    return violations;
}

}  // namespace

int GXRecalculate(int h)
{
    GX_SHEET* s = GXGetSheet(h);
    if (s->settings[GX_SET_SUSPENDED] == 1) {
        GXClearChangedRanges(h);
        return 0;
    }
    s->recalcState |= GX_RS_RUNNING;
    s->cycleFound = 0;
    int mask = GXBeginDeferral(h, GX_POOL_ALL);
    GXRecalcPass(h);
    if (s->cycleFound) {
        s->recalcState |= GX_RS_CYCLE;
        // The first pass found the cycle; up to GX_SET_ITERATIONS more follow, so a setting of 3
        // means at most 4 passes. With constraints on, a pass that returns 0 ends them early.
        for (uint32_t i = 0; i < s->settings[GX_SET_ITERATIONS]; ++i) {
            int v = GXRecalcPass(h);
            if (v == 0 && s->settings[GX_SET_CONSTRAINTS])
                break;
        }
    }
    GXEndDeferral(h, mask);
    // Cleared after the last pass and not earlier: each pass marks its cells from this list, and
    // an empty one would mark them all.
    GXClearChangedRanges(h);
    s->recalcState = 0;
    return 1;
}

int GXRecalculateAll(int h)
{
    GX_SHEET* s = GXGetSheet(h);
    // The suspension is lifted for this one call and then put back to its earlier value.
    uint32_t suspended = s->settings[GX_SET_SUSPENDED];
    s->settings[GX_SET_SUSPENDED] = 0;
    s->recalcState |= GX_RS_FORCED;
    int r = GXRecalculate(h);
    s->recalcState = 0;
    s->settings[GX_SET_SUSPENDED] = suspended;
    return r;
}

// ---- clearing --------------------------------------------------------------------------------

namespace {

bool ValidRange(const GX_RANGE& r)
{
    return GXRangeTop(r) >= 1 && GXRangeBottom(r) <= GX_MAX_ROW && GXRangeTop(r) <= GXRangeBottom(r) &&
           GXRangeLeft(r) <= GXRangeRight(r) && GXRangeRight(r) <= GX_MAX_COL;
}

// A cleared cell whose formula is a number followed by a cell reference had that cell depend on
// it: the referenced cell counts as changed.
void GXNoteClearedFormula(int h, const GX_CELL* c)
{
    const GX_FORMULA* f = c->formula;
    if (f && f->count >= 2 && f->nodes[0].kind == GX_NODE_NUMBER && f->nodes[1].kind == GX_NODE_CELL)
        GXAddChangedRange(h, f->nodes[1].u.range);
}

}  // namespace

int GXClearRange(int h, const GX_RANGE& range)
{
    if (!ValidRange(range))
        return 0;
    GX_SHEET* s = GXGetSheet(h);
    s->modified = 1;
    int mask = GXBeginDeferral(h, GX_POOL_ALL);
    // The cells are gathered first because removing them inside the loop would change the table
    // under the running iterator.
    std::vector<GX_CELL*> cells;
    GX_ITERATOR it;
    GXIterStart(h, range, GX_POOL_ALL, &it);
    while (GX_CELL* c = GXIterNext(&it))
        cells.push_back(c);
    std::vector<GX_CELL*> toFree;
    for (GX_CELL* c : cells) {
        // The order matters: the formula is read while the cell is intact, and the placeholder is
        // made only after the old cell has left its position.
        GXNoteClearedFormula(h, c);
        GXRemoveCell(h, c);
        if (s->keepPlaceholders) {
            GX_CELL* p = GXPlaceholder(h, c->row, c->col);
            p->flags |= GX_CF_CHANGED;
        }
        // With undo recording the removed cell lives on in the undo list, linked through next, and
        // is not freed here. Otherwise it is freed after the loop.
        if (s->undoRecording) {
            c->next = s->undoCells;
            s->undoCells = c;
        } else {
            toFree.push_back(c);
        }
    }
    for (GX_CELL* c : toFree)
        GXFreeCell(h, c);
    // Lets the next recalculation find the formulas that refer to the cleared cells.
    GXAddChangedRange(h, range);
    GXEndDeferral(h, mask);
    return 1;
}
