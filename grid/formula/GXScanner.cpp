// Formula scanner: longest match over the token rules, the earlier rule winning on equal length.
#include <cctype>
#include <cstring>

#include "GXEngine.h"
#include "GXParseState.h"

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return GXHexDigitValue(static_cast<unsigned char>(c)) >= 0; }

// Operator spellings with their token kinds, longest first.
struct OperatorToken {
    const char* text;
    int kind;
    // The input is upper-cased before comparing, so a spelling with this set must be in capitals
    // in the table.
    bool anyCase;
};
// Order matters: the scan stops at the first match, so a spelling must come before any shorter one
// it begins with, as "**" before "*" and "#OR#" before "#".
const OperatorToken kOperatorTokens[] = {
    {"#AND#", GX_T_ANDAND, true}, {"#NOT#", GX_T_BANG, true}, {"#OR#", GX_T_OROR, true},
    {"**", GX_T_POW, false}, {"&&", GX_T_ANDAND, false}, {"||", GX_T_OROR, false},
    {"<<", GX_T_SHL, false}, {">>", GX_T_SHR, false}, {"<=", GX_T_LE, false},
    {">=", GX_T_GE, false}, {"!=", GX_T_NE, false}, {"<>", GX_T_NE, false},
    {"==", GX_T_EQ, false}, {"..", GX_T_DOTDOT, false}, {"??", GX_T_ERRLIT, false},
    {";", GX_T_SEMI, false}, {":", GX_T_COLON, false}, {",", GX_T_COMMA, false},
    {"?", GX_T_QUEST, false}, {"#", GX_T_HASH, false}, {"\\", GX_T_BACKSLASH, false},
    {"+", GX_T_PLUS, false}, {"-", GX_T_MINUS, false}, {"*", GX_T_STAR, false},
    {"/", GX_T_SLASH, false}, {"%", GX_T_PERCENT, false}, {"|", GX_T_BAR, false},
    {"^", GX_T_CARET, false}, {"&", GX_T_AMP, false}, {"!", GX_T_BANG, false},
    {"~", GX_T_TILDE, false}, {"<", GX_T_LT, false}, {">", GX_T_GT, false},
    {"(", GX_T_LPAREN, false}, {")", GX_T_RPAREN, false}, {"{", GX_T_LBRACE, false},
    {"}", GX_T_RBRACE, false}, {"=", GX_T_ASSIGN, false}, {".", GX_T_DOT, false},
};

bool MatchesAt(const char* p, size_t left, const OperatorToken& op)
{
    size_t n = std::strlen(op.text);
    if (n > left)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char a = p[i], b = op.text[i];
        if (op.anyCase) {
            a = static_cast<char>(std::toupper(static_cast<unsigned char>(a)));
        }
        if (a != b)
            return false;
    }
    return true;
}

// Needs at least one digit, otherwise it matches nothing: 2e is the number 2 followed by the name
// e.
size_t MatchExponent(const char* p, size_t left)
{
    if (left < 2 || p[0] != 'e')
        return 0;
    size_t i = 1;
    if (p[i] == '+' || p[i] == '-') ++i;
    size_t d = i;
    while (i < left && IsDigit(p[i])) ++i;
    return i > d ? i : 0;
}

// Takes 12, 12., 12.5 and .5, plus an exponent if one follows. A leading point needs a digit after
// it, which leaves "." and ".." to the operators.
size_t MatchNumber(const char* p, size_t left)
{
    size_t i = 0;
    while (i < left && IsDigit(p[i])) ++i;
    if (i > 0) {
        if (i < left && p[i] == '.') {
            ++i;
            while (i < left && IsDigit(p[i])) ++i;
        }
    } else {
        if (left < 2 || p[0] != '.' || !IsDigit(p[1]))
            return 0;
        i = 1;
        while (i < left && IsDigit(p[i])) ++i;
    }
    return i + MatchExponent(p + i, left - i);
}

// Takes one to three letters and one to seven digits, each with an optional "$" before it.
// validColumn is false for XFD1, whose column 16383 is above the limit of 4095; GXScanNext then
// makes it a name.
size_t MatchCell(const char* p, size_t left, bool& validColumn)
{
    size_t i = 0;
    if (i < left && p[i] == '$') ++i;
    size_t l = i;
    while (i < left && IsLetter(p[i])) ++i;
    size_t letters = i - l;
    if (letters < 1 || letters > 3)
        return 0;
    std::string col(p + l, letters);
    validColumn = GXParseColumn(col.c_str()) >= 0;
    if (i < left && p[i] == '$') ++i;
    size_t d = i;
    while (i < left && IsDigit(p[i]) && i - d < 7) ++i;
    return i > d ? i : 0;
}

// Names may contain points, so A1.B2 first matches as one name and GXScanNext has to cut it.
size_t MatchName(const char* p, size_t left)
{
    if (left < 1 || !(IsLetter(p[0]) || p[0] == '_' || p[0] == '$'))
        return 0;
    size_t i = 1;
    while (i < left && (IsLetter(p[i]) || IsDigit(p[i]) || p[i] == '_' || p[i] == '$' || p[i] == '.'))
        ++i;
    return i;
}

// The dotted range form is cut out of a name when written with ".." or with capital column
// letters: x1.y2 stays a name while A1.B2, A1..B2 and a1..b2 are ranges.
bool IsRangeText(const std::string& text)
{
    if (std::strchr(text.c_str(), '.') == nullptr)
        return false;
    if (std::strstr(text.c_str(), "..") == nullptr)
        for (char c : text)
            if (c >= 'a' && c <= 'z')
                return false;
    // The whole text must read as a reference, so A1.TOTAL stays a name.
    GX_RANGE r;
    return GXParseReference(text.c_str(), &r) != 0;
}

// The length includes both quotes. A backslash skips the character after it, so an escaped quote
// does not end the string. Without a closing quote nothing matches, and GXScanNext reports the
// opening quote as an error.
size_t MatchString(const char* p, size_t left)
{
    if (left < 2 || p[0] != '"')
        return 0;
    size_t i = 1;
    while (i < left) {
        if (p[i] == '\\') {
            i += 2;
            continue;
        }
        if (p[i] == '"')
            return i + 1;
        ++i;
    }
    return 0;
}

size_t MatchHex(const char* p, size_t left)
{
    if (left < 3 || p[0] != '0' || (p[1] != 'x' && p[1] != 'X'))
        return 0;
    size_t i = 2;
    while (i < left && IsHex(p[i])) ++i;
    return i > 2 ? i : 0;
}

size_t MatchFunction(const char* p, size_t left)
{
    if (left < 1 || p[0] != '@')
        return 0;
    size_t i = 1;
    while (i < left && (IsLetter(p[i]) || IsDigit(p[i]) || p[i] == '_')) ++i;
    return i;
}

size_t MatchComment(const char* p, size_t left)
{
    if (left < 2 || p[0] != '/' || p[1] != '/')
        return 0;
    size_t i = 2;
    while (i < left && p[i] != '\n') ++i;
    return i;
}

// The copy belongs to the token; the parser frees it or hands it to a node.
char* CopyText(const char* p, size_t n)
{
    char* t = static_cast<char*>(GXAlloc(n + 1));
    std::memcpy(t, p, n);
    t[n] = 0;
    return t;
}

}  // namespace

static GX_PARSE_STATE& ParseState()
{
    return *GXGetParseState();
}

// Keeps the caller's pointer and makes no copy, so the text must stay unchanged while tokens are
// read. A null text counts as empty.
void GXScanSetInput(const char* text)
{
    GX_PARSE_STATE& st = ParseState();
    st.m_pText = text ? text : "";
    st.m_nLength = std::strlen(st.m_pText);
    st.m_nOffset = 0;
    st.m_nPosition = 0;
    st.m_bFirstInput = 0;
}

// Returns the next token, and GX_T_END on each call once the text is used up. The offset walks the
// text, while the position reported with errors leaves out newlines between tokens: in =1,
// newline, +2 the plus has offset 3 but position 2.
GX_TOKEN GXScanNext(int /*mode*/)
{
    GX_PARSE_STATE& st = ParseState();
    GX_TOKEN tok = {GX_T_END, nullptr, 0, 0};
    for (;;) {
        const char* p = st.m_pText + st.m_nOffset;
        size_t left = st.m_nLength - st.m_nOffset;
        tok.position = st.m_nPosition;
        if (left == 0) {
            tok.kind = GX_T_END;
            return tok;
        }
        if (*p == ' ' || *p == '\t') {
            size_t n = 0;
            while (n < left && (p[n] == ' ' || p[n] == '\t')) ++n;
            st.m_nOffset += n;
            st.m_nPosition += static_cast<int>(n);
            continue;
        }
        if (*p == '\n') {
            ++st.m_nOffset;  // no token, and the position stays
            continue;
        }
        // Longest match; on equal length the earlier rule wins.
        size_t best = 0;
        int kind = GX_T_ERROR;
        size_t textStart = 0, textLen = 0;
        bool validColumn = false;
        size_t n = MatchCell(p, left, validColumn);
        // The strict comparison lets the earlier rule win: AB1 matches as cell and as name with
        // length 3 and stays a cell.
        if (n > best) {
            best = n;
            kind = validColumn ? GX_T_CELL : GX_T_NAME;
            textLen = n;
        }
        n = MatchName(p, left);
        if (n > best) {
            best = n;
            kind = GX_T_NAME;
            textLen = n;
            std::string text(p, n);
            if (IsRangeText(text)) {
                // Only the part before the first point is taken, so A1..B2 comes out as A1, "..",
                // B2 over three calls. No later rule starts with a letter or "$", so the shortened
                // length stands.
                best = static_cast<size_t>(std::strchr(text.c_str(), '.') - text.c_str());
                kind = GX_T_CELL;
                textLen = best;
            }
        }
        n = MatchFunction(p, left);
        if (n > best) {
            best = n;
            kind = GX_T_FUNCTION;
            // The token text leaves out the "@"; quotes, 0x and // are dropped the same way below.
            textStart = 1;
            textLen = n - 1;
        }
        n = MatchString(p, left);
        if (n > best) {
            best = n;
            kind = GX_T_STRING;
            textStart = 1;
            textLen = n - 2;
        }
        n = MatchHex(p, left);
        if (n > best) {
            best = n;
            kind = GX_T_HEX;
            textStart = 2;
            textLen = n - 2;
        }
        n = MatchNumber(p, left);
        if (n > best) {
            best = n;
            kind = GX_T_NUMBER;
            textStart = 0;
            textLen = n;
        }
        n = MatchComment(p, left);
        if (n > best) {
            best = n;
            kind = GX_T_COMMENT;
            textStart = 2;
            textLen = n - 2;
        }
        // The first hit is the longest operator, but it must still beat the rules above: "//"
        // stays a comment and does not become a division sign.
        for (const OperatorToken& op : kOperatorTokens) {
            if (MatchesAt(p, left, op)) {
                n = std::strlen(op.text);
                if (n > best) {
                    best = n;
                    kind = op.kind;
                    textLen = 0;
                }
                break;
            }
        }
        // A character that fits no rule becomes an error token of length 1, so scanning still
        // moves forward.
        if (best == 0) {
            best = 1;
            kind = GX_T_ERROR;
            tok.error = 223;
        }
        tok.kind = kind;
        // Relies on the order of the token kinds: those that carry text must lie between GX_T_CELL
        // and GX_T_COMMENT. Other tokens keep a null value.
        if (kind >= GX_T_CELL && kind <= GX_T_COMMENT)
            tok.value = CopyText(p + textStart, textLen);
        st.m_nOffset += best;
        st.m_nPosition += static_cast<int>(best);
        return tok;
    }
}
