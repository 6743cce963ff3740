// A model of the formula language next to the engine: generated formulas written with the fewest
// parentheses their precedence needs (and the spellings the scanner takes), evaluated by the
// engine and by a small evaluator of the language's rules, must agree on every value and error;
// and every formula the engine prints, also after its references were pushed off the sheet, must
// read back as the same tree and print the same text again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "FormulaSheet.h"

namespace formula_model_test {

namespace {

// ---- the model's expressions ---------------------------------------------------------------------

enum Kind { kNum, kHex, kStr, kCell, kRange, kErr, kPrefix, kInfix, kPow, kPercent, kCond };

// Infix operators from the loosest to the tightest level, with the spellings the scanner reads.
struct InfixInfo {
    // Equal levels group to the left: Write asks this level of the left operand and one more of
    // the right, so 1-(2-3) keeps its parentheses and (1-2)-3 loses them.
    int level;
    std::vector<const char*> spellings;
};
// The values index kInfixOps, so both lists must keep one order. Compare also subtracts kEq from
// an operator to find its error number, which needs the six comparisons side by side, from kEq to
// kGe.
enum Infix { kOr, kAnd, kBor, kBxor, kBand, kEq, kNe, kLt, kGt, kLe, kGe, kShl, kShr, kAdd, kSub, kMul, kDiv, kMod,
             kInfixCount };
const InfixInfo kInfixOps[kInfixCount] = {
    {1, {"||", "#OR#", "#or#"}}, {2, {"&&", "#AND#"}}, {3, {"|"}}, {4, {"^"}}, {5, {"&"}},
    {6, {"==", "="}}, {6, {"!=", "<>"}}, {7, {"<"}}, {7, {">"}}, {7, {"<="}}, {7, {">="}},
    {8, {"<<"}}, {8, {">>"}}, {9, {"+"}}, {9, {"-"}}, {10, {"*"}}, {10, {"/"}}, {10, {"%"}},
};
enum Prefix { kPlus, kNeg, kNot, kBnot };
const std::vector<const char*> kPrefixSpelling[] = {{"+"}, {"-"}, {"!", "#NOT#"}, {"~"}};

// Binding levels: a conditional 0, infix 1-10, prefix 11, power 12, percent 13, operands 14.
struct Expr {
    Kind kind;
    int op = 0;
    double number = 0;
    std::string text;  // a string's value, a number's or a reference's spelling
    uint32_t row = 0, col = 0, row2 = 0, col2 = 0;
    std::vector<std::shared_ptr<Expr>> kids;

    int Level() const
    {
        switch (kind) {
        case kCond: return 0;
        case kInfix: return kInfixOps[op].level;
        case kPrefix: return 11;
        case kPow: return 12;
        case kPercent: return 13;
        default: return 14;
        }
    }
    // Whether the written text ends in a reference: a ":" after it would make a range.
    bool EndsInReference() const
    {
        switch (kind) {
        case kCell: case kRange: return true;
        case kInfix: case kPow: return kids[1]->EndsInReference();
        case kPrefix: return kids[0]->EndsInReference();
        case kCond: return kids[2]->EndsInReference();
        default: return false;
        }
    }
};
using ExprPtr = std::shared_ptr<Expr>;

// The cells formulas refer to: A1 3, A2 -2.5, A3 "ab", B1 0, B2 1e10, B3 "ab  " (trailing blanks),
// C1 3000000000, C2 an empty text; C3 and everything else is empty.
struct FixtureCell {
    const char* a1;
    bool text;
    double number;
    const char* value;
};
// Some values sit on edges of the rules: 3e9 fits 32 bits only as unsigned, 1e10 not at all, and
// "ab  " equals "ab" once trailing blanks are trimmed.
const FixtureCell kCells[] = {
    {"A1", false, 3, nullptr},   {"A2", false, -2.5, nullptr}, {"A3", true, 0, "ab"},
    {"B1", false, 0, nullptr},   {"B2", false, 1e10, nullptr}, {"B3", true, 0, "ab  "},
    {"C1", false, 3e9, nullptr}, {"C2", true, 0, ""},
};

// Make draws a random tree and Write spells it, both from the one m_rng. A draw added or dropped
// in either shifts the formulas that follow, so a failing case can move when this class changes.
class Generator {
public:
    explicit Generator(uint32_t seed) : m_rng(seed) {}

    int Pick(int n) { return static_cast<int>(m_rng() % static_cast<uint32_t>(n)); }
    template <class T> const T& PickOf(const std::vector<T>& v) { return v[static_cast<size_t>(Pick(static_cast<int>(v.size())))]; }

    // Each level of operators uses up one of depth, and at 0 only leaves are drawn, which ends the
    // recursion. The tests go up to depth 4, where the largest tree has 40 conditionals and 81
    // leaves. With the engine's two nodes per conditional that makes 161, under its limit of 200
    // nodes.
    ExprPtr Make(int depth)
    {
        auto e = std::make_shared<Expr>();
        int choice = depth <= 0 ? Pick(10) : Pick(24);
        if (choice < 10) {
            Leaf(*e, choice);
            return e;
        }
        if (choice < 13) {
            e->kind = kPrefix;
            e->op = Pick(4);
            e->kids.push_back(Make(depth - 1));
        } else if (choice < 20) {
            e->kind = kInfix;
            e->op = Pick(kInfixCount);
            e->kids.push_back(Make(depth - 1));
            e->kids.push_back(Make(depth - 1));
        } else if (choice < 21) {
            e->kind = kPow;
            e->kids.push_back(Make(depth - 1));
            e->kids.push_back(Make(depth - 1));
        } else if (choice < 22) {
            e->kind = kPercent;
            e->kids.push_back(Make(depth - 1));
        } else {
            e->kind = kCond;
            for (int i = 0; i < 3; ++i)
                e->kids.push_back(Make(depth - 1));
        }
        return e;
    }

    // The text the user would type: the fewest parentheses, now and then more, random blanks.
    std::string Write(const Expr& e, int minLevel = 0)
    {
        // minLevel is the loosest level that may stand here bare. In (1+2)*3 the product asks its
        // left operand for 10 and the sum has 9, so it gets parentheses. The extra pair drawn one
        // time in twelve must not change the value.
        bool paren = e.Level() < minLevel || Pick(12) == 0;
        std::string s;
        switch (e.kind) {
        case kNum: case kHex: case kCell: case kRange: s = e.text; break;
        case kStr: s = "\"" + e.text + "\""; break;
        case kErr: s = "??"; break;
        // Asking for 12 puts a nested prefix in parentheses, as the parser refuses "--1", while a
        // power stays bare: -2**2 negates the power.
        case kPrefix: s = PickOf(kPrefixSpelling[e.op]) + Blank() + Write(*e.kids[0], 12); break;
        case kInfix: {
            const int level = kInfixOps[e.op].level;
            // A remainder's right operand must start an operand, or the "%" is a percent sign.
            const int rightLevel = e.op == kMod ? 12 : level + 1;
            s = Write(*e.kids[0], level) + Blank() + PickOf(kInfixOps[e.op].spellings) + Blank() +
                Write(*e.kids[1], rightLevel);
            break;
        }
        case kPow: s = Write(*e.kids[0], 12) + Blank() + "**" + Blank() + Write(*e.kids[1], 13); break;
        case kPercent: s = Write(*e.kids[0], 14) + Blank() + "%"; break;
        case kCond: {
            std::string then = Write(*e.kids[1]);
            // Without the pair, the text "1?A1:B1" would hold the range A1:B1 and have no
            // else-branch.
            if (e.kids[1]->EndsInReference())
                then = "(" + then + ")";
            s = Write(*e.kids[0], 1) + Blank() + "? " + then + Blank() + ":" + Blank() + Write(*e.kids[2]);
            break;
        }
        }
        return paren ? "(" + s + ")" : s;
    }

private:
    std::string Blank() { return Pick(4) == 0 ? " " : ""; }

    void Leaf(Expr& e, int choice)
    {
        static const std::vector<std::pair<const char*, double>> numbers = {
            {"0", 0},     {"1", 1},       {"2", 2},       {"3", 3},     {"7", 7},           {"31", 31},
            {"2.5", 2.5}, {".5", 0.5},    {"1e3", 1e3},   {"1.5e-3", 1.5e-3}, {"3000000000", 3e9},
            {"1e300", 1e300}, {"0.1", 0.1}, {"33", 33},
        };
        static const std::vector<std::pair<const char*, double>> hex = {
            {"0x10", 16}, {"0xff", 255}, {"0XFFFFFFFF", -1}, {"0x80000000", -2147483648.0}, {"0x0", 0},
        };
        static const std::vector<const char*> strings = {"", "ab", "ab  ", "a b", "x\\\"y", "\\x41", "AB", "b"};
        static const std::vector<const char*> cells = {"A1", "A2", "A3", "B1", "B2", "B3", "C1", "C2", "C3"};
        if (choice < 4) {
            const auto& n = PickOf(numbers);
            e.kind = kNum;
            e.text = n.first;
            e.number = n.second;
        } else if (choice < 5) {
            const auto& n = PickOf(hex);
            e.kind = kHex;
            e.text = n.first;
            e.number = n.second;
        } else if (choice < 6) {
            e.kind = kStr;
            e.text = PickOf(strings);
        } else if (choice < 9) {
            e.kind = kCell;
            const char* a1 = PickOf(cells);
            e.row = static_cast<uint32_t>(a1[1] - '0');
            e.col = static_cast<uint32_t>(a1[0] - 'A');
            // Absolute parts are spelled now and then: they change nothing here.
            e.text = std::string(Pick(3) == 0 ? "$" : "") + a1[0] + (Pick(3) == 0 ? "$" : "") + a1[1];
        } else if (Pick(3) == 0) {
            e.kind = kRange;
            e.text = Pick(2) ? "A1:B2" : "A1..B2";
        } else {
            e.kind = kErr;
        }
    }

    std::mt19937 m_rng;
};

// ---- the model's evaluation ----------------------------------------------------------------------

struct Raised {
    int number;
};

struct Value {
    enum K { kNumber, kString, kCellRef, kRangeRef, kError } k = kNumber;
    double number = 0;
    std::string text;
    const FixtureCell* cell = nullptr;  // a cell reference's cell, null for an empty one
    int error = 0;
};

Value Num(double d) { Value v; v.number = d; return v; }

// Eval walks the tree, Infix and Compare apply the operators, and Number, Integer and Resolve turn
// a Value into an operand. Which error wins depends on the order of these calls, so that order is
// part of the rules under test.
class Model {
public:
    Value Eval(const Expr& e)
    {
        switch (e.kind) {
        case kNum: case kHex: return Num(e.number);
        case kStr: {
            Value v;
            v.k = Value::kString;
            v.text = Unescape(e.text);
            return v;
        }
        case kCell: {
            Value v;
            v.k = Value::kCellRef;
            for (const FixtureCell& c : kCells)
                if (static_cast<uint32_t>(c.a1[1] - '0') == e.row && static_cast<uint32_t>(c.a1[0] - 'A') == e.col)
                    v.cell = &c;
            return v;
        }
        case kRange: { Value v; v.k = Value::kRangeRef; return v; }
        case kErr: { Value v; v.k = Value::kError; v.error = 89; return v; }
        case kPercent: return Num(Number(Eval(*e.kids[0])) * 0.01);
        case kPow: {
            double a = Number(Eval(*e.kids[0]));
            double b = Number(Eval(*e.kids[1]));
            double r = std::pow(a, b);
            // A domain error or an overflow fails; an underflow is the number it gives.
            if (std::isfinite(a) && std::isfinite(b) && !std::isfinite(r))
                throw Raised{70};
            return Num(r);
        }
        case kPrefix: {
            Value a = Eval(*e.kids[0]);
            switch (e.op) {
            case kPlus: return Num(Number(a));
            case kNeg: return Num(-Number(a));
            case kNot: return Num(Number(a) == 0 ? 1 : 0);
            default: return Num(~Integer(a));
            }
        }
        // Only the chosen branch is evaluated, and its Value comes back unresolved: "=1?(A1):1/0"
        // gives the reference A1 and no division error.
        case kCond: return Number(Eval(*e.kids[0])) != 0 ? Eval(*e.kids[1]) : Eval(*e.kids[2]);
        case kInfix: return Infix(e);
        }
        return Num(0);
    }

    // What a cell holding the formula shows, as FormulaSheet::ValueOf describes it.
    std::string Store(const Expr& e)
    {
        try {
            Value v = Eval(e);
            // A bare reference to an empty cell turns into error value 60 here and shows "E60",
            // where the same cell inside a sum raises 128.
            if (v.k == Value::kCellRef)
                Resolve(v);
            char buf[64];
            switch (v.k) {
            case Value::kNumber:
                // -0.0 equals 0, so "=-0" prints "0" and not "-0". Fourteen digits leave out the
                // last places of a double, where rounding shows.
                std::snprintf(buf, sizeof(buf), "%.14g", v.number == 0 ? 0.0 : v.number);
                return buf;
            case Value::kString: return "'" + v.text + "'";
            case Value::kRangeRef: return "E149";
            default: return "E" + std::to_string(v.error);
            }
        } catch (const Raised& r) {
            return "E" + std::to_string(r.number);
        }
    }

private:
    static std::string Unescape(const std::string& s)
    {
        std::string out(s.size() + 1, '\0');
        char* end = GXUnescapeString(&out[0], s.c_str());
        out.resize(static_cast<size_t>(end - out.data()));
        return out;
    }

    // A cell reference becomes its value; an empty cell an error value 60. False: no operand.
    static bool Resolve(Value& v)
    {
        switch (v.k) {
        case Value::kNumber: case Value::kString: return true;
        // An error literal raises its own number here. The empty cell below only becomes an error
        // value and still returns true, so callers must look at k again and choose the number
        // themselves.
        case Value::kError: throw Raised{v.error};
        case Value::kCellRef:
            if (!v.cell) {
                v.k = Value::kError;
                v.error = 60;
            } else if (v.cell->text) {
                v.k = Value::kString;
                v.text = v.cell->value;
            } else {
                v = Num(v.cell->number);
            }
            return true;
        default: return false;
        }
    }

    static double Number(Value v)
    {
        if (v.k == Value::kError)
            throw Raised{v.error};
        // Resolve may leave error value 60 for an empty cell, but that number is not thrown: the
        // last line raises 128 for it, as for a text or a range.
        if (v.k == Value::kCellRef)
            Resolve(v);
        if (v.k == Value::kNumber)
            return v.number;
        throw Raised{128};
    }

    static int32_t Integer(Value v)
    {
        if (v.k == Value::kError)
            throw Raised{v.error};
        if (v.k == Value::kCellRef) {
            Resolve(v);
            // Through a reference, a text or an empty cell counts as 0: "=A3|1" is 1, while the
            // literal "ab" in its place raises 128.
            if (v.k != Value::kNumber)
                return 0;
        }
        if (v.k != Value::kNumber)
            throw Raised{128};
        // Accepts whatever truncates into the int32_t or the uint32_t range. As a negated "inside"
        // test it also raises 136 for a NaN, for which the comparisons are false.
        if (!(v.number > -2147483649.0 && v.number < 4294967296.0))
            throw Raised{136};
        // The detour through int64_t drops the fraction and keeps the sign; a negative double cast
        // straight to uint32_t can be undefined. 3e9 wraps to -1294967296 and -2.5 becomes -2.
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(v.number)));
    }

    static std::string TrimRight(std::string s)
    {
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
            s.pop_back();
        return s;
    }

    Value Compare(int op, Value a, Value b)
    {
        static const int errors[] = {94, 90, 93, 96, 92, 95};  // == != < > <= >=
        if (!Resolve(a) || !Resolve(b))
            throw Raised{errors[op - kEq]};
        int sign;
        if (a.k == Value::kNumber && b.k == Value::kNumber)
            sign = a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
        else if (a.k == Value::kString && b.k == Value::kString)
            sign = std::strcmp(TrimRight(a.text).c_str(), TrimRight(b.text).c_str());
        else if (a.k == Value::kString && b.k == Value::kNumber)
            sign = -1;  // a text is less than any number
        else if (a.k == Value::kNumber && b.k == Value::kString)
            sign = 1;
        else
            throw Raised{errors[op - kEq]};
        bool r = false;
        switch (op) {
        case kEq: r = sign == 0 && a.k == b.k; break;
        case kNe: r = !(sign == 0 && a.k == b.k); break;
        case kLt: r = sign < 0; break;
        case kGt: r = sign > 0; break;
        case kLe: r = sign <= 0; break;
        default: r = sign >= 0; break;
        }
        return Num(r ? 1 : 0);
    }

    Value Infix(const Expr& e)
    {
        const int op = e.op;
        if (op == kAnd || op == kOr) {
            double a = Number(Eval(*e.kids[0]));
            if (op == kAnd && a == 0) return Num(0);
            if (op == kOr && a != 0) return Num(1);
            return Num(Number(Eval(*e.kids[1])) != 0 ? 1 : 0);
        }
        // Each operand is evaluated and converted in turn, left before right.
        auto number = [&](int i) { return Number(Eval(*e.kids[i])); };
        auto integer = [&](int i) { return Integer(Eval(*e.kids[i])); };
        switch (op) {
        case kAdd: { double x = number(0); return Num(x + number(1)); }
        case kSub: { double x = number(0); return Num(x - number(1)); }
        case kMul: { double x = number(0); return Num(x * number(1)); }
        case kDiv: {
            double x = number(0), y = number(1);
            if (y == 0) throw Raised{70};
            return Num(x / y);
        }
        case kMod: {
            int32_t x = integer(0), y = integer(1);
            if (y == 0) throw Raised{122};
            // The lowest int32_t % -1 overflows in C++, so -1 is answered without dividing; the
            // remainder is 0 for every x.
            return Num(y == -1 ? 0 : x % y);
        }
        case kBor: { int32_t x = integer(0); return Num(x | integer(1)); }
        case kBxor: { int32_t x = integer(0); return Num(x ^ integer(1)); }
        case kShl: {
            int32_t x = integer(0);
            // Only the low five bits count: 33 shifts by 1 and -1 by 31.
            uint32_t n = static_cast<uint32_t>(integer(1)) & 31u;
            return Num(static_cast<int32_t>(static_cast<uint32_t>(x) << n));
        }
        case kShr: {
            int32_t x = integer(0);
            uint32_t n = static_cast<uint32_t>(integer(1)) & 31u;
            return Num(x >> n);
        }
        default: break;
        }
        // "&" and the comparisons take both operands before they look at either.
        Value a = Eval(*e.kids[0]);
        // A failure while evaluating the right side wins over the left side's type: "=A1:B2&1/0"
        // raises 70, not 91.
        Value b = Eval(*e.kids[1]);
        switch (op) {
        case kBand: {
            if (!Resolve(a) || !Resolve(b))
                throw Raised{91};
            // An empty cell is a kError by now. Next to a number it fails here with 140, but two
            // empty cells have equal kinds and go on to Integer, which raises 60.
            if (a.k != b.k)
                throw Raised{140};
            if (a.k == Value::kString) {
                if (a.text.size() + b.text.size() >= 512)
                    throw Raised{150};
                Value v;
                v.k = Value::kString;
                v.text = a.text + b.text;
                return v;
            }
            int32_t x = Integer(a);
            return Num(x & Integer(b));
        }
        default: return Compare(op, a, b);
        }
    }
};

// ---- comparing trees ---------------------------------------------------------------------------

// Two compiled formulas are the same tree when every node matches but for the parentheses a
// printer may add.
bool SameNode(const GX_FORMULA& a, uint16_t i, const GX_FORMULA& b, uint16_t j, std::string& why, int depth = 0)
{
    if (i == GX_NO_NODE || j == GX_NO_NODE)
        return i == j;
    // Stops at a link outside the node array and at a cycle of links, which would recurse without
    // end; why is not set in these cases.
    if (i >= a.count || j >= b.count || depth > 400)
        return false;
    const GX_NODE& x = a.nodes[i];
    const GX_NODE& y = b.nodes[j];
    // Only the parenthesis flag is ignored. GX_NF_HEX still counts, so a hex constant printed in
    // decimal is a mismatch.
    if (x.kind != y.kind || (x.flags & ~GX_NF_PAREN) != (y.flags & ~GX_NF_PAREN)) {
        why = "node kinds " + std::to_string(x.kind) + "/" + std::to_string(y.kind);
        return false;
    }
    switch (x.kind) {
    case GX_NODE_OPERATOR:
        if (x.u.op != y.u.op) {
            why = std::string("operators ") + GXOperatorSpelling(x.u.op) + " / " + GXOperatorSpelling(y.u.op);
            return false;
        }
        return SameNode(a, x.link0, b, y.link0, why, depth + 1) && SameNode(a, x.link1, b, y.link1, why, depth + 1);
    case GX_NODE_NUMBER:
        return x.u.number == y.u.number || (std::isnan(x.u.number) && std::isnan(y.u.number));
    case GX_NODE_STRING:
        return std::strcmp(x.u.text ? x.u.text : "", y.u.text ? y.u.text : "") == 0;
    case GX_NODE_CELL: case GX_NODE_RANGE:
        return std::memcmp(&x.u.range, &y.u.range, sizeof(GX_RANGE)) == 0;
    case GX_NODE_NAMED_CELL: case GX_NODE_NAMED_RANGE:
        return x.u.name == y.u.name;
    case GX_NODE_EXTENSION:
        return SameNode(a, x.link0, b, y.link0, why, depth + 1) && SameNode(a, x.link1, b, y.link1, why, depth + 1);
    default:
        return false;  // not generated here
    }
}

// The printed text of a formula parses back to the same tree and prints the same text again.
void ExpectReadsBack(int h, const GX_FORMULA& f, const std::string& origin)
{
    const std::string printed = GXFormulaString(h, &f);
    GX_FORMULA back;
    // ASSERT leaves only this function, so the caller has to ask HasFailure. back needs no release
    // in that case, as a failed parse keeps no blocks.
    ASSERT_TRUE(GXParseFormula(h, printed.c_str(), &back))
        << origin << " printed as " << printed << ": error " << GXLastErrorNumber() << " at " << GXLastErrorPosition();
    std::string why;
    EXPECT_TRUE(SameNode(f, f.root, back, back.root, why)) << origin << " printed as " << printed << ": " << why;
    EXPECT_EQ(GXFormulaString(h, &back), printed) << origin;
    GXFreeFormulaNodes(&back);
}

class FormulaModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // std::to_string writes six decimals, so 3 is entered as "3.000000". A cell constant
        // needing more would differ from the model's value.
        for (const FixtureCell& c : kCells)
            s.Set(c.a1, c.text ? c.value : std::to_string(c.number).c_str());
    }
    FormulaSheet s;
};

}  // namespace

TEST_F(FormulaModel, TheEngineComputesWhatTheLanguageSays)
{
    Generator gen(20241215);
    Model model;
    int compared = 0;
    for (int i = 0; i < 4000; ++i) {
        ExprPtr e = gen.Make(1 + i % 4);
        const std::string text = "=" + gen.Write(*e);
        const std::string expected = model.Store(*e);
        // Stored in a cell of its own, computed by a recalculation, as a sheet does.
        ASSERT_EQ(GXStoreFormula(s.h, 20, 5, text.c_str(), nullptr), 1)
            << text << ": error " << GXLastErrorNumber() << " at " << GXLastErrorPosition();
        GXAddChangedRange(s.h, FormulaSheet::Ref("F20"));
        GXRecalculate(s.h);
        ASSERT_EQ(s.Value("F20"), expected) << text;
        ++compared;
    }
    EXPECT_EQ(compared, 4000);
}

TEST_F(FormulaModel, EveryPrintedFormulaReadsBackAsTheSameTree)
{
    Generator gen(74);
    for (int i = 0; i < 3000; ++i) {
        ExprPtr e = gen.Make(1 + i % 4);
        const std::string text = "=" + gen.Write(*e);
        GX_FORMULA f;
        ASSERT_TRUE(GXParseFormula(s.h, text.c_str(), &f)) << text;
        ExpectReadsBack(s.h, f, text);
        // Copied up by one and two rows and left by one column: references to the first rows and
        // column leave the sheet and become error literals wherever they stood.
        for (int64_t shift : {1, 2}) {
            // A shallow copy: the node array is its own, but any texts the nodes point to still
            // belong to f.
            GX_FORMULA moved = f;
            moved.nodes = static_cast<GX_NODE*>(GXAlloc(sizeof(GX_NODE) * f.count));
            std::memcpy(moved.nodes, f.nodes, sizeof(GX_NODE) * f.count);
            // A shift of 1 moves rows by -1 only; a shift of 2 moves rows by -2 and columns by -1,
            // so B3 becomes A1 while A3 leaves the sheet.
            GXShiftRelativeReferences(&moved, -shift, shift == 2 ? -1 : 0);
            ExpectReadsBack(s.h, moved, text + " shifted");
            // Frees the copied array alone; GXFreeFormulaNodes is kept for f, which owns the rest
            // and is copied again in the next round.
            GXFree(moved.nodes);
        }
        GXFreeFormulaNodes(&f);
        if (HasFailure())
            return;
    }
}

}  // namespace formula_model_test
