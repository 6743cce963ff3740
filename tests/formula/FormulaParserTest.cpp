// Parser: tree shapes, error numbers with their positions, and formula text round trips.
#include <gtest/gtest.h>

#include <string>

#include "FormulaSheet.h"

namespace formula_parser_test {

namespace {

// Writes the subtree at node i in prefix form, so that tests can compare shapes as text:
// "=(1+2)*3" gives "(* P(+ 1 2) 3)". "P" marks a node written in parentheses, "u" a prefix
// operator, "h" a hex constant and "_" a missing node.
std::string Tree(const GX_FORMULA& f, uint16_t i)
{
    if (i == GX_NO_NODE)
        return "_";
    const GX_NODE& n = f.nodes[i];
    std::string s = (n.flags & GX_NF_PAREN) ? "P" : "";
    char buf[64];
    switch (n.kind) {
    case GX_NODE_NUMBER:
        std::snprintf(buf, sizeof(buf), (n.flags & GX_NF_HEX) ? "h%g" : "%g", n.u.number);
        return s + buf;
    case GX_NODE_STRING: return s + "\"" + n.u.text + "\"";
    case GX_NODE_CELL:
    case GX_NODE_RANGE: return s + GXReferenceText(n.u.range);
    case GX_NODE_NAMED_CELL:
    case GX_NODE_NAMED_RANGE: return s + "N:" + n.u.name->name;
    case GX_NODE_RELATIVE: return s + "#[" + Tree(f, n.u.rel.colExpr) + "," + Tree(f, n.u.rel.rowExpr) + "]";
    case GX_NODE_OPERATOR:
        switch (GXOperatorForm(n.u.op)) {
        case GX_OPF_INFIX: return s + "(" + GXOperatorSpelling(n.u.op) + " " + Tree(f, n.link0) + " " + Tree(f, n.link1) + ")";
        // An operator with one operand keeps it in link1, whether the sign stands before or after
        // it.
        case GX_OPF_PREFIX: return s + "(" + GXOperatorSpelling(n.u.op) + "u " + Tree(f, n.link1) + ")";
        case GX_OPF_POSTFIX: return s + "(%p " + Tree(f, n.link1) + ")";
        case GX_OPF_COND: {
            // A conditional has three operands but a node only two links: link0 is the condition,
            // and link1 leads to a second node whose links are the two branches.
            const GX_NODE& e = f.nodes[n.link1];
            return s + "(? " + Tree(f, n.link0) + " " + Tree(f, e.link0) + " " + Tree(f, e.link1) + ")";
        }
        case GX_OPF_LITERAL: return s + "??";
        }
        break;
    default: break;
    }
    // Kinds without a rule above come out as "kind" and their number, which makes a mismatch
    // readable instead of stopping the test.
    return s + "kind" + std::to_string(n.kind);
}

class FormulaParser : public ::testing::Test {
protected:
    // Gives the tree on success, or "P", the error number, "@" and the position on failure, with
    // the "=" at position 0. A formula wholly in parentheses also starts with "P", so a test must
    // look at more than that letter when both can occur.
    std::string Parse(const char* text)
    {
        GX_FORMULA f;
        if (!GXParseFormula(sheet.h, text, &f))
            return "P" + std::to_string(GXLastErrorNumber()) + "@" + std::to_string(GXLastErrorPosition());
        std::string s = Tree(f, f.root);
        GXFreeFormulaNodes(&f);
        return s;
    }
    FormulaSheet sheet;
};

TEST_F(FormulaParser, TreeShapes)
{
    struct Case { const char* text; const char* tree; };
    // Among other things the rows pin the two meanings of "%": before an operand it is a
    // remainder, before a sign a percent, so "A1%+3" is a sum. The corners of a range are put in
    // order and take their dollar signs along: "$B$2:A1" becomes A1..$B$2.
    const Case cases[] = {
        {"=1+2*3", "(+ 1 (* 2 3))"},
        {"=(1+2)*3", "(* P(+ 1 2) 3)"},
        {"=1-2-3", "(- (- 1 2) 3)"},
        {"=2**3**2", "(** (** 2 3) 2)"},
        {"=-2**2", "(-u (** 2 2))"},
        {"=!A1", "(!u A1)"},
        {"=~1", "(~u 1)"},
        {"=+1", "(+u 1)"},
        {"=A1%", "(%p A1)"},
        {"=A1%B1", "(% A1 B1)"},
        {"=A1% 3", "(% A1 3)"},
        {"=A1%+3", "(+ (%p A1) 3)"},
        {"=A1:B2", "A1..B2"},
        {"=A1..B2", "A1..B2"},
        {"=A1.B2", "A1..B2"},
        {"=$B$2:A1", "A1..$B$2"},
        {"=1?2:3", "(? 1 2 3)"},
        {"=1?2:3?4:5", "(? 1 2 (? 3 4 5))"},
        {"=1||2&&3", "(|| 1 (&& 2 3))"},
        {"=1|2^3&4", "(| 1 (^ 2 (& 3 4)))"},
        {"=1=2", "(== 1 2)"},
        {"=1==2!=3", "(!= (== 1 2) 3)"},
        {"=1<2<=3", "(<= (< 1 2) 3)"},
        {"=1<<2+3", "(<< 1 (+ 2 3))"},
        {"=1<2==3>4", "(== (< 1 2) (> 3 4))"},
        {"=0x1F", "h31"},
        {"=0xFFFFFFFF", "h-1"},
        {"=\"a\\tb\"", "\"a\tb\""},
        {"=??", "??"},
        {"=#", "#[_,_]"},
        {"=#{1}", "#[1,_]"},
        {"=#{0,-1}", "#[0,(-u 1)]"},
        {"=  A1  +  2", "(+ A1 2)"},
        {"=1 #AND# 0", "(&& 1 0)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.text), c.tree) << c.text;
}

TEST_F(FormulaParser, ErrorsAndPositions)
{
    struct Case { const char* text; const char* result; };
    // In "=1 2" the blank is skipped and position 3 is the "2"; in "=0x00000000FF+1e400" the
    // number after the "+" starts at 14. That row also shows that leading zeros do not count
    // towards the hex limit, or 88 would be raised first.
    const Case cases[] = {
        {"1+2", "P253@0"},          // no "="
        {"==1", "P274@1"},
        {"=--1", "P274@2"},
        {"=A1 ==", "P274@6"},
        {"=", "P274@1"},
        {"=(1+2", "P250@5"},        // expected ")"
        {"=1+", "P274@3"},
        {"=1 2", "P271@3"},         // expected the end
        {"=1?2", "P232@4"},         // expected ":"
        {"=A0", "P226@1"},
        {"=A8388608", "P226@1"},
        {"=foo", "P281@1"},
        {"=foo(1)", "P227@1"},
        {"=@SUM(A1:A3)", "P227@1"},
        {"=@PI", "P227@1"},
        {"=foo(bar)", "P227@1"},     // the lookup error replaces the argument's
        {"=A1:", "P275@4"},
        {"=A1:5", "P275@4"},
        {"=1\r", "P223@2"},
        {"=\"open", "P223@1"},
        {"=1\\", "1"},              // an empty dependency list
        {"=1\\5", "P271@3"},
        {"=1;", "P274@3"},
        {"=0x123456789", "P88@1"},
        {"=0x00000000FF+1e400", "P282@14"},
        {"=1 // note", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.text), c.result) << c.text;

    // A string literal keeps at most 511 characters: a longer one is refused, not cut.
    struct Literal { std::string body; bool kept; };
    // The limit applies after decoding: 300 escapes are 600 characters in the formula but 300 in
    // the string. With 212 more the string has 512 and is refused; 211 would fit.
    std::string escapes;
    for (int i = 0; i < 300; i++)
        escapes += "\\n";
    const Literal literals[] = {
        {std::string(511, 'x'), true},
        {std::string(512, 'x'), false},
        {std::string(3000, 'x'), false},
        {escapes, true},                        // 600 characters written, 300 kept
        {escapes + std::string(212, 'x'), false},
    };
    for (const Literal& l : literals) {
        const std::string text = "=\"" + l.body + "\"";
        // The tree of a string literal begins with its quote, so a leading "P" can only mean an
        // error here.
        if (l.kept)
            EXPECT_NE(Parse(text.c_str())[0], 'P') << l.body.size();
        else
            EXPECT_EQ(Parse(text.c_str()), "P150@1") << l.body.size();
    }
}

TEST_F(FormulaParser, TwoHundredNodesFitAndOneMoreFails)
{
    // "=1+1+...": n numbers make 2n - 1 nodes.
    std::string ok = "=1";
    // 100 numbers and 99 plus signs make 199 nodes; one more pair makes 201. This form never has
    // exactly 200.
    for (int i = 0; i < 99; ++i)
        ok += "+1";
    EXPECT_EQ(Parse(ok.c_str()).rfind("(+", 0), 0u);  // 199 nodes
    std::string full = ok + "+1";                     // 201 nodes
    EXPECT_EQ(Parse(full.c_str()).substr(0, 4), "P280");
    // Deep nesting needs few nodes but is refused before it exhausts the machine stack.
    std::string deep = "=" + std::string(5000, '(') + "1" + std::string(5000, ')');
    EXPECT_EQ(Parse(deep.c_str()).substr(0, 5), "P148@");
    std::string deepSigns = "=" + std::string(5000, '#') ;
    EXPECT_EQ(Parse(deepSigns.c_str()).substr(0, 1), "P");
    std::string nested = "=" + std::string(50, '(') + "1" + std::string(50, ')');
    // Here "P1" is no error: it is the number 1 with its parenthesis flag, which fifty pairs set
    // just as one does.
    EXPECT_EQ(Parse(nested.c_str()), "P1");
}

TEST_F(FormulaParser, ValueConstraintDependenciesAndComment)
{
    GX_FORMULA f;
    // After the value, ";" starts the constraint, "\" the dependency list and "//" the comment.
    ASSERT_TRUE(GXParseFormula(sheet.h, "=A1*2;A1>0\\B1,C1:C5//why", &f));
    EXPECT_EQ(Tree(f, f.root), "(* A1 2)");
    EXPECT_EQ(Tree(f, f.constraint), "(> A1 0)");
    ASSERT_NE(f.depends, GX_NO_NODE);
    EXPECT_EQ(Tree(f, f.depends), "B1");
    // Dependencies form a chain through link1, in written order, ending in GX_NO_NODE. The link1
    // of a listed cell is therefore the next entry and not an operand.
    uint16_t second = f.nodes[f.depends].link1;
    ASSERT_NE(second, GX_NO_NODE);
    EXPECT_EQ(Tree(f, second), "C1..C5");
    EXPECT_EQ(f.nodes[second].link1, GX_NO_NODE);
    ASSERT_NE(f.comment, nullptr);
    EXPECT_STREQ(f.comment, "why");
    EXPECT_EQ(GXFormulaString(sheet.h, &f), "=A1*2;A1>0\\B1,C1..C5//why");
    GXFreeFormulaNodes(&f);
}

TEST_F(FormulaParser, RangeNamesResolve)
{
    ASSERT_TRUE(GXDefineRangeName(sheet.h, "Total", FormulaSheet::Ref("B2")));
    ASSERT_TRUE(GXDefineRangeName(sheet.h, "Block", FormulaSheet::Ref("A1:C3")));
    EXPECT_EQ(Parse("=total+1"), "(+ N:Total 1)");
    EXPECT_EQ(Parse("=A1:Block"), "(.. A1 N:Block)");  // a cell joined to a name
    GX_FORMULA f;
    ASSERT_TRUE(GXParseFormula(sheet.h, "=Total*2+Block", &f));
    EXPECT_EQ(f.nodes[0].kind, GX_NODE_NAMED_CELL);
    EXPECT_EQ(GXFormulaString(sheet.h, &f), "=Total*2+Block");
    GXFreeFormulaNodes(&f);
}

TEST_F(FormulaParser, FailedParseLeavesNoBlocks)
{
    size_t before = GXLiveBlocks();
    // The errors come after a string, a comment or a finished value part has been read, so blocks
    // may already be allocated by then.
    const char* bad[] = {"=\"abc\"+", "=\"x\"+foo(\"y\",\"z\"", "=1//c\r", "=\"s\";\"t\"+", "=A1:\"x\""};
    for (const char* text : bad)
        EXPECT_NE(Parse(text)[0], '(') << text;
    // Parse frees nothing after an error, so a higher count would mean that a failed parse kept a
    // block.
    EXPECT_EQ(GXLiveBlocks(), before);
}

// Text printed from the compiled formula, and that text parsed again prints the same.
TEST_F(FormulaParser, TextRoundTrips)
{
    ASSERT_TRUE(GXDefineRangeName(sheet.h, "Rate", FormulaSheet::Ref("$B$1")));
    struct Case { const char* text; const char* printed; };
    // The printed form is one normal spelling: references in capitals, ranges of cells with "..",
    // "!=" for "<>", no blanks, but the user's own parentheses kept. "\0015" keeps its three octal
    // digits, since "\15" would decode as one character.
    const Case cases[] = {
        {"=1+2", "=1+2"},
        {"=(1+2)*3", "=(1+2)*3"},
        {"=1+(2*3)", "=1+(2*3)"},
        {"= A1 + 2 * 3", "=A1+2*3"},
        {"=0x1F", "=0x1F"},
        {"=0xffffffff", "=0xFFFFFFFF"},
        {"=31", "=31"},
        {"=1e20", "=1e+20"},
        {"=0.1+0.2", "=0.1+0.2"},
        {"=1/3", "=1/3"},
        {"=0.33333333333333333", "=0.3333333333333333"},
        {"=\"a\\tb\\\"c\"", "=\"a\\tb\\\"c\""},
        {"=\"\\0015\"", "=\"\\0015\""},
        {"=\"\\351\"", "=\"\\351\""},
        {"=\"\\x41\\q\"", "=\"Aq\""},
        {"=#{1,-1}", "=#{1,-1}"},
        {"=#", "=#"},
        {"=#{2}", "=#{2}"},
        {"=A1:B2", "=A1..B2"},
        {"=$A$1.B$2", "=$A$1..B$2"},
        {"=a1..b2", "=A1..B2"},
        {"=$a$1..c$3+1", "=$A$1..C$3+1"},
        {"=a1%", "=A1%"},
        {"=A1%B1", "=A1%B1"},
        {"=-A1**2", "=-A1**2"},
        {"=!(1&&0)", "=!(1&&0)"},
        {"=1?2:3", "=1?2:3"},
        {"=1<>2", "=1!=2"},
        {"=1=2", "=1==2"},
        {"=1 #or# 2", "=1||2"},
        {"=~5<<2>>1", "=~5<<2>>1"},
        {"=??", "=??"},
        {"=rate*2", "=Rate*2"},
        {"=A6:Rate", "=A6:Rate"},        // written "A6..Rate" it would read as one name
        {"=A1;A1>0", "=A1;A1>0"},
        {"=1\\A1", "=1\\A1"},
        {"=1//note", "=1//note"},
    };
    for (const Case& c : cases) {
        GX_FORMULA f;
        ASSERT_TRUE(GXParseFormula(sheet.h, c.text, &f)) << c.text;
        std::string printed = GXFormulaString(sheet.h, &f);
        EXPECT_EQ(printed, c.printed) << c.text;
        GXFreeFormulaNodes(&f);
        GX_FORMULA g;
        ASSERT_TRUE(GXParseFormula(sheet.h, printed.c_str(), &g)) << printed;
        EXPECT_EQ(GXFormulaString(sheet.h, &g), printed);
        GXFreeFormulaNodes(&g);
    }
}

// A number constant is printed with the fewest digits (14 at least) that read back to the same
// double: the archive, a fill and the cell editor all go through this text.
TEST_F(FormulaParser, NumberConstantsPrintTheShortestTextThatReadsBack)
{
    struct Case { const char* text; const char* printed; };
    // 12345678901234567 lies above 2 to the 53rd, where doubles are 2 apart, so it is stored and
    // printed as 12345678901234568. 0.1 reads back from 14 digits already, and its trailing zeros
    // are dropped.
    const Case cases[] = {
        {"=123456789012345", "=123456789012345"},
        {"=1234567890123456", "=1234567890123456"},
        {"=12345678901234567", "=12345678901234568"},
        {"=0.1234567890123456", "=0.1234567890123456"},
        {"=A1*0.1234567890123456", "=A1*0.1234567890123456"},
        {"=A1-123456789012345", "=A1-123456789012345"},
        {"=3.141592653589793", "=3.141592653589793"},
        {"=0.30000000000000004", "=0.30000000000000004"},
        {"=1.7976931348623157e308", "=1.7976931348623157e+308"},
        {"=2.2250738585072014e-308", "=2.2250738585072014e-308"},
        {"=0.1", "=0.1"},
        {"=100", "=100"},
        {"=1e15", "=1e+15"},
        {"=12345678901234", "=12345678901234"},
    };
    for (const Case& c : cases) {
        GX_FORMULA f;
        ASSERT_TRUE(GXParseFormula(sheet.h, c.text, &f)) << c.text;
        const std::string printed = GXFormulaString(sheet.h, &f);
        EXPECT_EQ(printed, c.printed) << c.text;
        GX_FORMULA g;
        ASSERT_TRUE(GXParseFormula(sheet.h, printed.c_str(), &g)) << printed;
        ASSERT_EQ(f.count, g.count) << printed;
        for (uint16_t i = 0; i < f.count; i++) {
            if (f.nodes[i].kind == GX_NODE_NUMBER) {
                // Compares bits, which is stricter than ==: 0 and -0 would differ.
                EXPECT_EQ(std::memcmp(&f.nodes[i].u.number, &g.nodes[i].u.number, sizeof(double)), 0)
                    << printed << " node " << i;
            }
        }
        GXFreeFormulaNodes(&f);
        GXFreeFormulaNodes(&g);
    }
}

TEST(FormulaEscapes, EscapeAndUnescapeTable)
{
    struct Case { const char* raw; const char* escaped; };
    // The literal "\x01" "5" is split because C++ would read the 5 as another hex digit. Escaped,
    // it needs all three octal digits before the 5, but "\1" is enough before the 9, which is not
    // octal.
    const Case cases[] = {
        {"a\tb", "a\\tb"},
        {"q\"q", "q\\\"q"},
        {"\x01" "5", "\\0015"},
        {"\x01" "9", "\\19"},
        {"\x0e", "\\16"},
        {"\xe9", "\\351"},
        {"\x7f", "\\177"},
        {"\\", "\\\\"},
        {"\a\b\n\v\f\r", "\\a\\b\\n\\v\\f\\r"},
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        char out[64];
        // The last argument decides whether a quote is escaped: with 1 it becomes \", with 0 it
        // stays as it is.
        char* end = GXEscapeString(out, c.raw, 1);
        EXPECT_STREQ(out, c.escaped) << c.raw;
        EXPECT_EQ(*end, 0);
        char back[64];
        GXUnescapeString(back, out);
        EXPECT_STREQ(back, c.raw) << c.escaped;
    }
    char out[16];
    GXEscapeString(out, "\"", 0);
    EXPECT_STREQ(out, "\"");

    struct Decode { const char* text; const char* raw; };
    // A hex escape may have a single digit, and an octal one takes at most three, so "\1010" is A
    // and then 0. With no digit after "\x" only the backslash goes, and a backslash at the very
    // end vanishes.
    const Decode decodes[] = {
        {"\\x41", "A"}, {"\\x0A", "\n"}, {"\\x4", "\x04"}, {"\\xg", "xg"}, {"\\101", "A"},
        {"\\q", "q"}, {"\\1010", "A0"}, {"end\\", "end"}, {"\\\"", "\""},
    };
    for (const Decode& d : decodes) {
        char buf[32];
        std::strcpy(buf, d.text);
        // Source and target may be one buffer: decoding never makes a text longer, so the write
        // position need not pass the read position.
        GXUnescapeString(buf, buf);  // in place
        EXPECT_STREQ(buf, d.raw) << d.text;
    }
    std::string longText(600, 'x');
    std::string buf(601, '\0');
    char* end = GXUnescapeString(&buf[0], longText.c_str());
    // The result stops at 511 characters, the parser's limit for a string, though the buffer has
    // room for all 600.
    EXPECT_EQ(end - buf.data(), 511);
    EXPECT_EQ(GXHexDigitValue('f'), 15);
    EXPECT_EQ(GXHexDigitValue('G'), -1);
}

}  // namespace

}  // namespace formula_parser_test
