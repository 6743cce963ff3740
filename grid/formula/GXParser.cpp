// Recursive-descent formula parser: one rule per precedence level over the scanner's tokens,
// trees built bottom-up on a node stack into a flat node array.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "GXEngine.h"

namespace {

// Infix levels from the loosest to the tightest binding: token kind -> operator code.
struct InfixOp {
    int token;
    uint32_t op;
};
struct InfixLevel {
    InfixOp ops[4];
    int count;
};
// The row index is the precedence: InfixLevelRule starts at row 0 and later rows bind tighter, so
// moving a row changes how formulas group.
const InfixLevel kInfixLevels[] = {
    {{{GX_T_OROR, GX_OP_OR}}, 1},
    {{{GX_T_ANDAND, GX_OP_AND}}, 1},
    {{{GX_T_BAR, GX_OP_BOR}}, 1},
    {{{GX_T_CARET, GX_OP_BXOR}}, 1},
    {{{GX_T_AMP, GX_OP_BAND}}, 1},
    {{{GX_T_ASSIGN, GX_OP_EQ}, {GX_T_EQ, GX_OP_EQ}, {GX_T_NE, GX_OP_NE}}, 3},
    {{{GX_T_LT, GX_OP_LT}, {GX_T_GT, GX_OP_GT}, {GX_T_LE, GX_OP_LE}, {GX_T_GE, GX_OP_GE}}, 4},
    {{{GX_T_SHL, GX_OP_SHL}, {GX_T_SHR, GX_OP_SHR}}, 2},
    {{{GX_T_PLUS, GX_OP_ADD}, {GX_T_MINUS, GX_OP_SUB}}, 2},
    {{{GX_T_STAR, GX_OP_MUL}, {GX_T_SLASH, GX_OP_DIV}, {GX_T_PERCENT, GX_OP_MOD}}, 3},
};
const int kLevelCount = sizeof(kInfixLevels) / sizeof(kInfixLevels[0]);

// Unary tries these after all infix levels and before Power, so a prefix binds looser than
// GX_T_POW: -2**2 groups as -(2**2).
const InfixOp kPrefixOps[] = {
    {GX_T_PLUS, GX_OP_PLUS}, {GX_T_MINUS, GX_OP_NEG}, {GX_T_BANG, GX_OP_NOT}, {GX_T_TILDE, GX_OP_BNOT},
};

// Tokens that can begin an operand: after a "%" they make it the remainder operator.
bool StartsOperand(int kind)
{
    switch (kind) {
    case GX_T_HASH: case GX_T_LPAREN: case GX_T_CELL: case GX_T_NAME: case GX_T_FUNCTION:
    case GX_T_STRING: case GX_T_NUMBER: case GX_T_HEX: case GX_T_ERRLIT:
        return true;
    default:
        return false;
    }
}

// One object parses one formula. Each rule method leaves the root of what it parsed on m_stack,
// and links between nodes are indexes into m_nodes, so a plain memory copy of the array keeps the
// tree intact. After an error the rules return early and leave the stack as it is.
class GX_PARSER {
public:
    explicit GX_PARSER(int h) : m_h(h) {}
    ~GX_PARSER();

    bool ParseFormula(GX_FORMULA* out);
    const GX_NODE* NodesForCopy() const { return m_nodes; }
    int NodeCount() const { return m_count; }
    char* TakeComment()
    {
        char* c = m_comment;
        m_comment = nullptr;
        return c;
    }
    // Used when parsing fails. Only string nodes and unresolved name nodes own a text; ResolveName
    // and GXResolveFunctionCall free it when they change a node's kind.
    void FreeNodeTexts()
    {
        for (int i = 0; i < m_count; ++i)
            if (m_nodes[i].kind == GX_NODE_STRING || m_nodes[i].kind == GX_NODE_NAME) {
                GXFree(m_nodes[i].u.text);
                m_nodes[i].u.text = nullptr;
            }
    }

    bool m_error = false;
    int m_errorNumber = 0;
    int m_errorPos = 0;
    int m_expected = -1;
    int m_found = -1;

private:
    int GXPeekToken();
    int Peek2();
    bool GXNextToken(int expected);
    void SetError(int number, int pos);
    GX_TOKEN Read();

    int GXNewNode(uint8_t kind);
    int NewOperator(int op);  // an operator node, or -1 with the error set
    // No bound check: a node is on the stack at most once, and the stack has as many slots as the
    // node array.
    void Push(int node) { m_stack[m_depth++] = static_cast<uint16_t>(node); }
    int Pop() { return m_depth > 0 ? m_stack[--m_depth] : GX_NO_NODE; }
    void CombineInfix();

    void Expression();
    void InfixLevelRule(int level);
    void Unary();
    void Power();
    void Postfix();
    void Primary();
    void RangeTail(bool cellOnly);
    void GXMakeRangeNode();
    void NamePrimary(const GX_TOKEN& tok);
    void ResolveName(int node);
    void FunctionCall(int nameNode, bool byName, bool requireParens);
    bool Arguments();
    void GXResolveFunctionCall(int nameNode);
    bool GXCheckFunctionArguments(int nameNode, int argc);
    void DependencyList(GX_FORMULA* out);
    void CellNode(const GX_TOKEN& tok);
    void FreeToken(GX_TOKEN& t)
    {
        GXFree(t.value);
        t.value = nullptr;
    }

    int m_h;
    GX_NODE m_nodes[GX_MAX_NODES];
    int m_count = 0;
    // m_cur is the token last consumed; m_la1 and m_la2 are read ahead and count only while
    // m_held1 or m_held2 is set.
    GX_TOKEN m_cur = {};
    GX_TOKEN m_la1 = {};
    GX_TOKEN m_la2 = {};
    bool m_held1 = false;
    bool m_held2 = false;
    uint16_t m_stack[GX_MAX_NODES];
    int m_depth = 0;
    char* m_comment = nullptr;
    int m_nesting = 0;
    static const int kMaxNesting = 100;
};

// A lookahead text is freed only while its flag is set, because GXNextToken leaves a stale copy of
// the moved pointer in the slot.
GX_PARSER::~GX_PARSER()
{
    GXFree(m_comment);
    if (m_held1) GXFree(m_la1.value);
    if (m_held2) GXFree(m_la2.value);
    GXFree(m_cur.value);
}

GX_TOKEN GX_PARSER::Read()
{
    return GXScanNext(0);
}

// Leaves the token in m_la1, so callers can use its position or error after a peek.
int GX_PARSER::GXPeekToken()
{
    if (!m_held1) {
        if (m_held2) {
            m_la1 = m_la2;
            m_held2 = false;
        } else {
            m_la1 = Read();
        }
        m_held1 = true;
    }
    return m_la1.kind;
}

int GX_PARSER::Peek2()
{
    GXPeekToken();
    if (!m_held2) {
        m_la2 = Read();
        m_held2 = true;
    }
    return m_la2.kind;
}

// Keeps the first error; later calls change nothing unless m_error is cleared, as FunctionCall
// does for an unknown function.
void GX_PARSER::SetError(int number, int pos)
{
    if (m_error)
        return;
    m_error = true;
    m_errorNumber = number;
    m_errorPos = pos;
}

// Moves the lookahead into m_cur and checks its kind. The previous text is freed, so a rule that
// keeps m_cur.value must null it before the next call. The token is consumed even on a mismatch.
bool GX_PARSER::GXNextToken(int expected)
{
    GXFree(m_cur.value);
    GXPeekToken();
    m_cur = m_la1;
    m_held1 = false;
    if (m_held2) {
        m_la1 = m_la2;
        m_held1 = true;
        m_held2 = false;
    }
    if (m_cur.kind == GX_T_ERROR) {
        SetError(m_cur.error, m_cur.position);
        return false;
    }
    if (m_cur.kind != expected) {
        m_expected = expected;
        m_found = m_cur.kind;
        // Kinds up to 42 have their own error number, 231 plus the kind: an expected kind of 10
        // gives 241. Higher kinds share 225.
        SetError(expected <= 42 ? 231 + static_cast<int>(expected) : 225, m_cur.position);
        return false;
    }
    return true;
}

// Returns the index of a cleared node with both links empty, or -1 with error 280 once the array
// is full. Callers must test for -1 before indexing.
int GX_PARSER::GXNewNode(uint8_t kind)
{
    if (m_count >= static_cast<int>(GX_MAX_NODES)) {
        SetError(280, m_cur.position);
        return -1;
    }
    GX_NODE& n = m_nodes[m_count];
    std::memset(&n, 0, sizeof(n));
    n.kind = kind;
    n.link0 = n.link1 = GX_NO_NODE;
    return m_count++;
}

int GX_PARSER::NewOperator(int op)
{
    int n = GXNewNode(GX_NODE_OPERATOR);
    if (n >= 0)
        m_nodes[n].u.op = static_cast<uint32_t>(op);
    return n;
}

// Expects left, operator, right on the stack, right on top. For 1+2*3 the nodes 1, +, 2, *, 3 have
// indexes 0 to 4: node 3 gets links 2 and 4, leaving 0, 1, 3 on the stack; then node 1 gets links
// 0 and 3 and remains as the root.
void GX_PARSER::CombineInfix()
{
    int right = Pop();
    int op = Pop();
    int left = Pop();
    m_nodes[op].link0 = static_cast<uint16_t>(left);
    m_nodes[op].link1 = static_cast<uint16_t>(right);
    Push(op);
}

// The parts come in a fixed order: "=", expression, optional ";" constraint, optional "\"
// dependency list, optional comment, end of text. The roots go into out as they are found, so out
// is usable only on true.
bool GX_PARSER::ParseFormula(GX_FORMULA* out)
{
    // The scanner reads a leading "==" as one token, so it is caught here, before GXNextToken
    // would report a mismatch.
    if (GXPeekToken() == GX_T_EQ) {
        SetError(274, 1);
        return false;
    }
    if (!GXNextToken(GX_T_ASSIGN))
        return false;
    Expression();
    if (m_error)
        return false;
    out->root = static_cast<uint16_t>(Pop());
    if (GXPeekToken() == GX_T_SEMI) {
        GXNextToken(GX_T_SEMI);
        Expression();
        if (m_error)
            return false;
        out->constraint = static_cast<uint16_t>(Pop());
    }
    if (GXPeekToken() == GX_T_BACKSLASH) {
        GXNextToken(GX_T_BACKSLASH);
        DependencyList(out);
        if (m_error)
            return false;
    }
    if (GXPeekToken() == GX_T_COMMENT) {
        GXNextToken(GX_T_COMMENT);
        m_comment = m_cur.value;
        m_cur.value = nullptr;
    }
    if (!GXNextToken(GX_T_END))
        return false;
    return true;
}

void GX_PARSER::Expression()
{
    // Nesting is bounded so that a hostile text cannot exhaust the machine stack.
    struct Depth {
        int& d;
        explicit Depth(int& x) : d(x) { ++d; }
        ~Depth() { --d; }
    } depth(m_nesting);
    // The outermost expression counts as 1, so 100 levels pass and the next is refused. Brackets,
    // arguments and both branches of "?" each add one.
    if (m_nesting > kMaxNesting) {
        SetError(148, GXPeekToken() >= 0 ? m_la1.position : 0);
        return;
    }
    InfixLevelRule(0);
    if (m_error || GXPeekToken() != GX_T_QUEST)
        return;
    GXNextToken(GX_T_QUEST);
    // Both branches are full expressions, so "?" groups to the right: 1?2:3?4:5 is 1?2:(3?4:5).
    Expression();
    if (m_error || !GXNextToken(GX_T_COLON))
        return;
    Expression();
    if (m_error)
        return;
    int elseNode = Pop(), thenNode = Pop(), cond = Pop();
    int q = NewOperator(GX_OP_COND);
    if (q < 0)
        return;
    // A node has two links but a conditional has three operands. The operator therefore links to
    // the condition and to an extension node, which links to the two branches and points back to
    // the operator.
    int ext = GXNewNode(GX_NODE_EXTENSION);
    if (ext < 0)
        return;
    m_nodes[q].link0 = static_cast<uint16_t>(cond);
    m_nodes[q].link1 = static_cast<uint16_t>(ext);
    m_nodes[ext].u.ext.back = static_cast<uint16_t>(q);
    m_nodes[ext].link0 = static_cast<uint16_t>(thenNode);
    m_nodes[ext].link1 = static_cast<uint16_t>(elseNode);
    Push(q);
}

// Parses the next tighter level first, then loops over this level's operators. The loop groups
// them to the left: 8-3-2 is (8-3)-2, which is 3. Past the last level Unary takes over.
void GX_PARSER::InfixLevelRule(int level)
{
    if (level >= kLevelCount) {
        Unary();
        return;
    }
    InfixLevelRule(level + 1);
    while (!m_error) {
        int k = GXPeekToken();
        const InfixLevel& lv = kInfixLevels[level];
        int found = -1;
        for (int i = 0; i < lv.count; ++i)
            if (lv.ops[i].token == k)
                found = i;
        if (found < 0)
            return;
        GXNextToken(k);
        int op = NewOperator(lv.ops[found].op);
        if (op < 0)
            return;
        Push(op);
        InfixLevelRule(level + 1);
        if (m_error)
            return;
        CombineInfix();
    }
}

// Takes at most one prefix operator, so a second one needs brackets, as in -(-1). The operand goes
// to link1 and link0 stays empty; the operator, pushed first, remains as the result.
void GX_PARSER::Unary()
{
    int k = GXPeekToken();
    for (const InfixOp& p : kPrefixOps) {
        if (p.token != k)
            continue;
        GXNextToken(k);
        int op = NewOperator(p.op);
        if (op < 0)
            return;
        Push(op);
        Power();
        if (m_error)
            return;
        int operand = Pop();
        m_nodes[op].link1 = static_cast<uint16_t>(operand);
        return;
    }
    Power();
}

// The loop groups to the left: 2**3**2 is (2**3)**2, 64 and not 512. The right side is a Postfix,
// so it cannot begin with a sign.
void GX_PARSER::Power()
{
    Postfix();
    while (!m_error && GXPeekToken() == GX_T_POW) {
        GXNextToken(GX_T_POW);
        int op = NewOperator(GX_OP_POW);
        if (op < 0)
            return;
        Push(op);
        Postfix();
        if (m_error)
            return;
        CombineInfix();
    }
}

// A "%" is a percentage only if no operand follows. In 10%3 a number follows, so it is the
// remainder; in 10%+3 a plus sign follows, so it is 10% plus 3.
void GX_PARSER::Postfix()
{
    Primary();
    if (m_error || GXPeekToken() != GX_T_PERCENT)
        return;
    if (StartsOperand(Peek2()))
        return;  // a remainder: left for the multiplicative level
    GXNextToken(GX_T_PERCENT);
    int op = NewOperator(GX_OP_PERCENT);
    if (op < 0)
        return;
    Push(op);
    int o = Pop();
    int operand = Pop();
    m_nodes[o].link1 = static_cast<uint16_t>(operand);
    Push(o);
}

// The scanner checks only the column, so A0 arrives as a cell token and fails here with 226,
// because rows start at 1.
void GX_PARSER::CellNode(const GX_TOKEN& tok)
{
    GX_RANGE r;
    if (!GXParseReference(tok.value, &r) || !GXRangeIsSingle(r)) {
        SetError(226, tok.position);
        return;
    }
    int n = GXNewNode(GX_NODE_CELL);
    if (n < 0)
        return;
    m_nodes[n].u.range = r;
    Push(n);
}

void GX_PARSER::Primary()
{
    int k = GXPeekToken();
    switch (k) {
    case GX_T_NUMBER: {
        GXNextToken(k);
        int n = GXNewNode(GX_NODE_NUMBER);
        if (n < 0) return;
        double d = std::strtod(m_cur.value, nullptr);
        // An overflowing literal would print as "inf", which does not read back.
        if (!std::isfinite(d)) {
            SetError(282, m_cur.position);
            return;
        }
        m_nodes[n].u.number = d;
        Push(n);
        return;
    }
    case GX_T_HEX: {
        GXNextToken(k);
        // More than 8 hex digits cannot be a 32-bit value: refuse rather than wrap silently.
        const char* digits = m_cur.value;
        while (*digits == '0' && digits[1]) ++digits;
        if (std::strlen(digits) > 8) {
            SetError(88, m_cur.position);
            return;
        }
        unsigned long v = std::strtoul(m_cur.value, nullptr, 16);
        int n = GXNewNode(GX_NODE_NUMBER);
        if (n < 0) return;
        // The 32 bits are read as signed, so 0xFFFFFFFE becomes -2. The flag below records that
        // the number was written in hex.
        m_nodes[n].u.number = static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
        m_nodes[n].flags |= GX_NF_HEX;
        Push(n);
        return;
    }
    case GX_T_STRING: {
        GXNextToken(k);
        // A literal longer than a string value can be is refused, not cut.
        if (!GXUnescapedFits(m_cur.value)) {
            SetError(150, m_cur.position);
            return;
        }
        int n = GXNewNode(GX_NODE_STRING);
        if (n < 0) return;
        // Unescapes in place, then gives the buffer to the node; m_cur.value is cleared so that it
        // is not freed twice.
        GXUnescapeString(m_cur.value, m_cur.value);
        m_nodes[n].u.text = m_cur.value;
        m_cur.value = nullptr;
        Push(n);
        return;
    }
    case GX_T_ERRLIT: {
        GXNextToken(k);
        int n = NewOperator(GX_OP_ERROR);
        if (n < 0)
            return;
        Push(n);
        return;
    }
    case GX_T_LPAREN: {
        GXNextToken(k);
        Expression();
        if (m_error || !GXNextToken(GX_T_RPAREN))
            return;
        // Brackets make no node of their own; the flag on the inner root records them.
        m_nodes[m_stack[m_depth - 1]].flags |= GX_NF_PAREN;
        return;
    }
    // A bare "#" leaves both expressions empty. In braces the column comes first, then the
    // optional row. The node stays on the stack below the expressions that are popped into it.
    case GX_T_HASH: {
        GXNextToken(k);
        int n = GXNewNode(GX_NODE_RELATIVE);
        if (n < 0) return;
        m_nodes[n].u.rel.rowExpr = GX_NO_NODE;
        m_nodes[n].u.rel.colExpr = GX_NO_NODE;
        Push(n);
        if (GXPeekToken() != GX_T_LBRACE)
            return;
        GXNextToken(GX_T_LBRACE);
        Expression();
        if (m_error) return;
        m_nodes[n].u.rel.colExpr = static_cast<uint16_t>(Pop());
        if (GXPeekToken() == GX_T_COMMA) {
            GXNextToken(GX_T_COMMA);
            Expression();
            if (m_error) return;
            m_nodes[n].u.rel.rowExpr = static_cast<uint16_t>(Pop());
        }
        GXNextToken(GX_T_RBRACE);
        return;
    }
    case GX_T_CELL: {
        GXNextToken(k);
        CellNode(m_cur);
        if (m_error) return;
        RangeTail(false);
        return;
    }
    case GX_T_NAME: {
        GXNextToken(k);
        NamePrimary(m_cur);
        return;
    }
    case GX_T_FUNCTION: {
        GXNextToken(k);
        int n = GXNewNode(GX_NODE_NAME);
        if (n < 0) return;
        m_nodes[n].u.text = m_cur.value;
        m_cur.value = nullptr;
        Push(n);
        FunctionCall(n, false, false);
        return;
    }
    default:
        if (k == GX_T_ERROR)
            SetError(m_la1.error, m_la1.position);
        else
            SetError(274, m_la1.position);
        return;
    }
}

// A name before "(" is a function call written without "@"; otherwise it is looked up as a range
// name.
void GX_PARSER::NamePrimary(const GX_TOKEN& tok)
{
    int n = GXNewNode(GX_NODE_NAME);
    if (n < 0) return;
    // tok refers to m_cur itself, so the node must take the pointer before m_cur.value is cleared.
    m_nodes[n].u.text = tok.value;
    m_cur.value = nullptr;
    Push(n);
    if (GXPeekToken() == GX_T_LPAREN) {
        FunctionCall(n, true, true);
        return;
    }
    ResolveName(n);
}

// The text is freed and the kind changed on both outcomes, so FreeNodeTexts does not take a name
// record for a text. A found node points to the record and holds no copy of its range.
void GX_PARSER::ResolveName(int n)
{
    GX_RANGE_NAME* rec = GXFindRangeName(m_h, m_nodes[n].u.text, nullptr);
    GXFree(m_nodes[n].u.text);
    m_nodes[n].u.text = nullptr;
    if (rec) {
        m_nodes[n].kind = GXRangeIsSingle(rec->range) ? GX_NODE_NAMED_CELL : GX_NODE_NAMED_RANGE;
        m_nodes[n].u.name = rec;
    } else {
        m_nodes[n].kind = GX_NODE_NAMED_RANGE;
        m_nodes[n].u.name = nullptr;
        SetError(281, m_cur.position);
    }
}

// Leaves one root per argument on the stack and does not consume the ")". An empty list is
// allowed, but a comma must be followed by an expression.
bool GX_PARSER::Arguments()
{
    // "(" already consumed
    if (GXPeekToken() == GX_T_RPAREN)
        return true;
    for (;;) {
        Expression();
        if (m_error)
            return false;
        if (GXPeekToken() != GX_T_COMMA)
            return true;
        GXNextToken(GX_T_COMMA);
    }
}

// byName marks a call written without "@". For it an unknown function outweighs errors in the
// argument list: those stand only if the function exists, otherwise 227 is reported at the name.
// With "@" an argument error stands in either case.
void GX_PARSER::FunctionCall(int nameNode, bool byName, bool requireParens)
{
    int namePos = m_cur.position;
    bool hasParens = GXPeekToken() == GX_T_LPAREN;
    if (!hasParens && requireParens) {
        SetError(249, m_la1.position);
        return;
    }
    if (hasParens) {
        GXNextToken(GX_T_LPAREN);
        bool ok = Arguments();
        if (!byName) {
            if (!ok || !GXNextToken(GX_T_RPAREN))
                return;
        } else if (ok) {
            if (!GXNextToken(GX_T_RPAREN) && GXLookupFunction(m_nodes[nameNode].u.text) != nullptr)
                return;
        } else if (GXLookupFunction(m_nodes[nameNode].u.text) != nullptr) {
            return;  // the call cannot be built: the argument error stands
        }
    }
    const GX_FUNCTION_DESC* desc = GXLookupFunction(m_nodes[nameNode].u.text);
    if (desc == nullptr) {
        GXFree(m_nodes[nameNode].u.text);
        m_nodes[nameNode].u.text = nullptr;
        m_nodes[nameNode].kind = GX_NODE_FUNCTION;
        m_nodes[nameNode].u.function = nullptr;
        // The lookup failure replaces an earlier error of a call written with a plain name.
        m_error = false;
        SetError(227, namePos);
        return;
    }
    GXResolveFunctionCall(nameNode);
}

// Turns the name node into the call and leaves it on the stack as the result. The call's link1 is
// the first ARG node; each ARG has its argument in link0, the next ARG in link1 and the node
// before it in back.
void GX_PARSER::GXResolveFunctionCall(int nameNode)
{
    // Argument roots lie above the call's name node on the stack.
    int args[GX_MAX_NODES];
    int argc = 0;
    // Popping yields the arguments last first: for (1,2) args[0] is the node of 2 and args[1] that
    // of 1, so args[argc - 1 - i] below is argument i.
    while (m_depth > 0 && m_stack[m_depth - 1] != nameNode)
        args[argc++] = Pop();
    const GX_FUNCTION_DESC* desc = GXLookupFunction(m_nodes[nameNode].u.text);
    GXFree(m_nodes[nameNode].u.text);
    m_nodes[nameNode].kind = GX_NODE_FUNCTION;
    m_nodes[nameNode].u.function = desc;
    // More than 100 arguments is checked before the ARG nodes are made: so many would overflow the
    // node array first.
    if (argc > 100) {
        SetError(229, m_cur.position);
        return;
    }
    int prev = nameNode;
    for (int i = 0; i < argc; ++i) {
        int a = GXNewNode(GX_NODE_ARG);
        if (a < 0)
            return;
        m_nodes[a].link0 = static_cast<uint16_t>(args[argc - 1 - i]);
        m_nodes[a].u.arg.back = static_cast<uint16_t>(prev);
        m_nodes[prev].link1 = static_cast<uint16_t>(a);
        prev = a;
    }
    if (!GXCheckFunctionArguments(nameNode, argc))
        return;
    // args is reversed, so argc - 2 is the second argument; only its root node gets the flag.
    if (desc->name && std::strcmp(desc->name, "XVALUE") == 0 && argc >= 2)
        m_nodes[args[argc - 2]].flags |= GX_NF_NO_DEPENDENCY;
}

// The call's ARG nodes take their parameters' types and pass-unevaluated flags (arguments beyond a
// repeating parameter take its entry); too few or too many arguments is an error (false).
bool GX_PARSER::GXCheckFunctionArguments(int nameNode, int argc)
{
    const GX_FUNCTION_DESC* desc = m_nodes[nameNode].u.function;
    int required = 0;
    int repeating = -1;
    for (int i = 0; i < desc->paramCount; ++i) {
        // Bit 0 of flags means pass unevaluated; the next two bits are a class, where 1 is
        // optional, 2 is repeating and all but 1 count as required. Flags of 5 thus mean a
        // repeating parameter passed unevaluated.
        uint32_t cls = (desc->params[i].flags >> 1) & 3;
        if (cls != 1) ++required;
        if (cls == 2 && repeating < 0) repeating = i;
    }
    int a = m_nodes[nameNode].link1;
    for (int i = 0; i < argc; ++i, a = m_nodes[a].link1) {
        // With two parameters of which the second repeats, arguments 1, 2 and 3, counted from
        // zero, all use entry 1.
        int pi = (repeating >= 0 && i > repeating) ? repeating : i;
        if (pi < desc->paramCount) {
            m_nodes[a].u.arg.type = desc->params[pi].type;
            if (desc->params[pi].flags & 1)
                m_nodes[a].flags |= GX_NF_UNEVALUATED;
        }
    }
    if (argc < required) {
        SetError(230, m_cur.position);
        return false;
    }
    if (argc > desc->paramCount && repeating < 0) {
        SetError(229, m_cur.position);
        return false;
    }
    return true;
}

// Runs with the left cell already on the stack and does nothing unless a range sign follows. A
// function as right end must have its brackets.
void GX_PARSER::RangeTail(bool cellOnly)
{
    int k = GXPeekToken();
    if (k != GX_T_COLON && k != GX_T_DOTDOT && k != GX_T_DOT)
        return;
    GXNextToken(k);
    k = GXPeekToken();
    if (k == GX_T_CELL) {
        GXNextToken(k);
        CellNode(m_cur);
    } else if (!cellOnly && k == GX_T_NAME) {
        GXNextToken(k);
        NamePrimary(m_cur);
    } else if (!cellOnly && k == GX_T_FUNCTION) {
        GXNextToken(k);
        int n = GXNewNode(GX_NODE_NAME);
        if (n < 0) return;
        m_nodes[n].u.text = m_cur.value;
        m_cur.value = nullptr;
        Push(n);
        FunctionCall(n, false, true);
    } else {
        SetError(275, m_la1.position);
        return;
    }
    if (m_error)
        return;
    GXMakeRangeNode();
}

// Two cells are folded into the left node as one fixed range; if the right end is a name or a
// call, an operator node joins the ends instead.
void GX_PARSER::GXMakeRangeNode()
{
    int right = Pop();
    int left = Pop();
    GX_NODE& l = m_nodes[left];
    GX_NODE& r = m_nodes[right];
    if (l.kind == GX_NODE_CELL && r.kind == GX_NODE_CELL) {
        GX_RANGE rg = l.u.range;
        uint32_t flags = rg.w[2] & (GX_R_ROW1_ABS | GX_R_COL1_ABS);
        // A cell keeps its "$" marks in the first-corner bits, so those of the right cell move to
        // the second corner.
        if (r.u.range.w[2] & GX_R_ROW1_ABS) flags |= GX_R_ROW2_ABS;
        if (r.u.range.w[2] & GX_R_COL1_ABS) flags |= GX_R_COL2_ABS;
        GXRangeSet(rg, GXRangeTop(l.u.range), GXRangeLeft(l.u.range), GXRangeTop(r.u.range),
                   GXRangeLeft(r.u.range));
        rg.w[2] = (rg.w[2] & ~(GX_R_ROW1_ABS | GX_R_COL1_ABS | GX_R_ROW2_ABS | GX_R_COL2_ABS | GX_R_SINGLE)) | flags;
        GXNormalizeRange(rg);
        l.kind = GX_NODE_RANGE;
        l.u.range = rg;
        // The right node is dropped by lowering m_count, which works only for the last node made.
        if (right != m_count - 1) {
            SetError(228, m_cur.position);
            return;
        }
        --m_count;  // the right cell was the last node made
        Push(left);
        return;
    }
    int op = NewOperator(GX_OP_RANGE);
    if (op < 0)
        return;
    m_nodes[op].link0 = static_cast<uint16_t>(left);
    m_nodes[op].link1 = static_cast<uint16_t>(right);
    Push(op);
}

// Items are chained through link1, starting at out->depends. RangeTail is therefore called with
// cellOnly: two cells fold into one range node whose link1 is free, while an operator node would
// need it for its right end.
void GX_PARSER::DependencyList(GX_FORMULA* out)
{
    int last = -1;
    for (;;) {
        int k = GXPeekToken();
        int item;
        if (k == GX_T_CELL) {
            GXNextToken(k);
            CellNode(m_cur);
            if (m_error) return;
            RangeTail(true);
            if (m_error) return;
            item = Pop();
        } else if (k == GX_T_NAME) {
            GXNextToken(k);
            int n = GXNewNode(GX_NODE_NAME);
            if (n < 0) return;
            m_nodes[n].u.text = m_cur.value;
            m_cur.value = nullptr;
            ResolveName(n);
            if (m_error) return;
            item = n;
        } else {
            return;
        }
        if (last < 0)
            out->depends = static_cast<uint16_t>(item);
        else
            m_nodes[last].link1 = static_cast<uint16_t>(item);
        last = item;
        if (GXPeekToken() != GX_T_COMMA)
            return;
        GXNextToken(GX_T_COMMA);
    }
}

}  // namespace

// Returns 1 and fills out, or returns 0 with out reset and the error passed to GXSetLastError. The
// scanner state is shared and points into text, so text must stay in place and no other parse may
// run until this returns.
int GXParseFormula(int h, const char* text, GX_FORMULA* out)
{
    *out = GX_FORMULA();
    GXScanSetInput(text);
    GX_PARSER* p = new GX_PARSER(h);
    bool ok = p->ParseFormula(out) && !p->m_error;
    // Texts of nodes stay with the nodes; on failure they go with them.
    if (ok) {
        out->count = static_cast<uint16_t>(p->NodeCount());
        // The text pointers are copied along with the nodes, so from here on out owns the texts
        // and the parser must leave them alone.
        out->nodes = static_cast<GX_NODE*>(GXAlloc(sizeof(GX_NODE) * out->count));
        std::memcpy(out->nodes, p->NodesForCopy(), sizeof(GX_NODE) * out->count);
        out->comment = p->TakeComment();
        GXSetLastError(0, 0, 0);
    } else {
        p->FreeNodeTexts();
        *out = GX_FORMULA();
        GXSetLastError(1, p->m_errorNumber, p->m_errorPos);
    }
    delete p;
    return ok ? 1 : 0;
}
