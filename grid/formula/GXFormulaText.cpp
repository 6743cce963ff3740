// Formula text: a compiled formula printed back as the user writes it, and the escape rules of
// string literals in both directions.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "GXEngine.h"

// Gives 0 to 15 for a hex digit in either case and -1 for anything else, so a caller can test the
// sign to learn whether a digit was there.
int GXHexDigitValue(int ch)
{
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// Writes the escaped text at out and returns the address of the closing zero, so the caller gets
// the length by subtraction. One input byte can become four characters, so out needs four times
// the length of text plus one.
char* GXEscapeString(char* out, const char* text, int escapeQuotes)
{
    // Bytes are read unsigned so that 128 to 255 stay positive and fit three octal digits; 200 is
    // written as \310.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    for (; *p; ++p) {
        unsigned c = *p;
        const char* esc = nullptr;
        switch (c) {
        case 7: esc = "\\a"; break;
        case 8: esc = "\\b"; break;
        case 9: esc = "\\t"; break;
        case 10: esc = "\\n"; break;
        case 11: esc = "\\v"; break;
        case 12: esc = "\\f"; break;
        case 13: esc = "\\r"; break;
        case '\\': esc = "\\\\"; break;
        // A quote without escaping still goes through esc, as a one-character string, and so skips
        // the octal branch like the other cases.
        case '"': esc = escapeQuotes ? "\\\"" : "\""; break;
        default: break;
        }
        if (esc) {
            size_t n = std::strlen(esc);
            std::memcpy(out, esc, n);
            out += n;
        } else if (c < 32 || c > 126) {
            // The reader takes up to three octal digits, so a shorter escape is written only when
            // no octal digit follows. Byte 1 before "7" becomes \0017; written as \17 it would
            // read back as the single byte 15. At the last byte p[1] is the closing zero, so the
            // look ahead stays inside the text.
            bool nextOctal = p[1] >= '0' && p[1] <= '7';
            if (c >= 64 || nextOctal)
                out += std::sprintf(out, "\\%03o", c);
            else if (c >= 8)
                out += std::sprintf(out, "\\%02o", c);
            else
                out += std::sprintf(out, "\\%o", c);
        } else {
            *out++ = static_cast<char>(c);
        }
    }
    *out = 0;
    return out;
}

// The shortest text, of 14 to 17 significant digits, that the parser reads back as the same
// number: the archive, a fill and the cell editor all go through it.
void GXShortestNumberText(char* buf, size_t cap, double d)
{
    // Tries 14, 15 and 16 digits and takes the first that converts back to exactly d: 0.1 stops at
    // 14 as "0.1", while 1/3 needs 16. Seventeen digits always identify a double, so the last form
    // needs no test.
    for (int digits = 14; digits < 17; ++digits) {
        std::snprintf(buf, cap, "%.*g", digits, d);
        if (std::strtod(buf, nullptr) == d)
            return;
    }
    std::snprintf(buf, cap, "%.17g", d);
}

namespace {

// Decodes at most cap characters; returns how many, and where reading stopped. Writing never
// overtakes reading, so out may be text itself.
size_t Unescape(char* out, const char* text, size_t cap, const char** stop)
{
    size_t written = 0;
    const char* p = text;
    // cap counts decoded characters, not bytes read, and leaves out the closing zero, so out needs
    // cap + 1 bytes.
    while (*p && written < cap) {
        if (*p != '\\') {
            out[written++] = *p++;
            continue;
        }
        ++p;
        char c = *p;
        // A lone backslash at the end is dropped, and p already stands on the closing zero, so the
        // text counts as fully read.
        if (c == 0)
            break;
        ++p;
        switch (c) {
        case 'f': out[written++] = 12; break;
        case '"': out[written++] = '"'; break;
        case '\\': out[written++] = '\\'; break;
        case 'a': out[written++] = 7; break;
        case 'b': out[written++] = 8; break;
        case 'n': out[written++] = 10; break;
        case 'r': out[written++] = 13; break;
        case 't': out[written++] = 9; break;
        case 'v': out[written++] = 11; break;
        case 'x': {
            // Takes one or two hex digits: \x41B gives "A" and then a plain "B". With no digit
            // after it, the x itself is kept and the next character is left for the loop.
            int d1 = GXHexDigitValue(static_cast<unsigned char>(*p));
            if (d1 < 0) {
                out[written++] = 'x';
                break;
            }
            int v = d1;
            ++p;
            int d2 = GXHexDigitValue(static_cast<unsigned char>(*p));
            if (d2 >= 0) {
                v = v * 16 + d2;
                ++p;
            }
            out[written++] = static_cast<char>(v);
            break;
        }
        default:
            if (c >= '0' && c <= '7') {
                int v = c - '0';
                // The first digit is already in v, so at most two more are taken. Three digits can
                // reach 511, so only the low eight bits are stored: \777 gives 255.
                for (int i = 0; i < 2 && *p >= '0' && *p <= '7'; ++i, ++p)
                    v = v * 8 + (*p - '0');
                out[written++] = static_cast<char>(v & 0xFF);
            } else {
                // An unknown escape loses its backslash and keeps the character, so \q reads as q.
                out[written++] = c;
            }
            break;
        }
    }
    out[written] = 0;
    *stop = p;
    return written;
}

}  // namespace

// Returns the end of the decoded text, as GXEscapeString does for the escaped one. Decoding stops
// after GX_TEXT_MAX characters.
char* GXUnescapeString(char* out, const char* text)
{
    const char* stop;
    return out + Unescape(out, text, GX_TEXT_MAX, &stop);
}

// Decodes into a scratch buffer only to see where reading stopped; the text fits if nothing was
// left over.
int GXUnescapedFits(const char* text)
{
    char buf[GX_TEXT_MAX + 1];
    const char* stop;
    Unescape(buf, text, GX_TEXT_MAX, &stop);
    // The second test is for a text that fills the limit exactly and then has one lone backslash:
    // the loop ends on the limit before reaching it, yet it would add no character.
    return *stop == 0 || (stop[0] == '\\' && stop[1] == 0);  // a backslash at the end ends the text
}

namespace {

// Walks the node tree by index and appends to text, which the caller may fill beforehand, as with
// the leading "=". The formula is only borrowed and must outlive the writer.
class FormulaWriter {
public:
    explicit FormulaWriter(const GX_FORMULA* f) : m_f(f) {}
    std::string text;

    void GXFormulaToText(uint16_t index, int depth = 0)
    {
        // A missing or out-of-range link prints nothing, and the depth limit ends the recursion if
        // damaged links form a loop.
        if (index == GX_NO_NODE || index >= m_f->count || depth > 2 * static_cast<int>(GX_MAX_NODES))
            return;
        const GX_NODE& n = m_f->nodes[index];
        bool paren = (n.flags & GX_NF_PAREN) != 0;
        if (paren) text += '(';
        switch (n.kind) {
        case GX_NODE_OPERATOR: Operator(n, depth); break;
        case GX_NODE_EXTENSION: {
            // A "then" branch ending in a cell would take the ":" as a range: such trees come
            // from edits (a deleted name), and are printed with parentheses to read back.
            bool wrap = EndsInCell(n.link0);
            if (wrap) text += '(';
            GXFormulaToText(n.link0, depth + 1);
            if (wrap) text += ')';
            text += ':';
            GXFormulaToText(n.link1, depth + 1);
            break;
        }
        case GX_NODE_NUMBER: {
            char buf[64];
            if (n.flags & GX_NF_HEX)
                std::snprintf(buf, sizeof(buf), "0x%X", static_cast<unsigned>(static_cast<int64_t>(n.u.number)));
            else
                GXShortestNumberText(buf, sizeof(buf), n.u.number);
            text += buf;
            break;
        }
        case GX_NODE_STRING: {
            const char* s = n.u.text ? n.u.text : "";
            // Sized for the worst case of GXEscapeString, four characters a byte and the closing
            // zero.
            std::string buf(std::strlen(s) * 4 + 1, '\0');
            char* end = GXEscapeString(&buf[0], s, 1);
            text += '"';
            text.append(buf.data(), static_cast<size_t>(end - buf.data()));
            text += '"';
            break;
        }
        case GX_NODE_CELL:
        case GX_NODE_RANGE: {
            const char* r = GXReferenceText(n.u.range);
            text += r ? r : "??";
            break;
        }
        case GX_NODE_NAME:
            text += n.u.text ? n.u.text : "";
            break;
        case GX_NODE_NAMED_CELL:
        case GX_NODE_NAMED_RANGE:
            text += (n.u.name && n.u.name->name) ? n.u.name->name : "";
            break;
        case GX_NODE_FUNCTION:
            text += (n.u.function && n.u.function->name) ? n.u.function->name : "";
            text += '(';
            GXFormulaToText(n.link1, depth + 1);
            text += ')';
            break;
        case GX_NODE_ARG: {
            // The comma depends on the node behind: the first argument has none of its own kind
            // there, later ones do. link0 is the value and link1 the next argument, so two
            // arguments print as A1,B2.
            if (n.u.arg.back < m_f->count && m_f->nodes[n.u.arg.back].kind == GX_NODE_ARG)
                text += ',';
            GXFormulaToText(n.link0, depth + 1);
            GXFormulaToText(n.link1, depth + 1);
            break;
        }
        case GX_NODE_RELATIVE:
            text += '#';
            // Prints #, #{col} or #{col,row}; the row is looked at only when there is a column.
            if (n.u.rel.colExpr != GX_NO_NODE) {
                text += '{';
                GXFormulaToText(n.u.rel.colExpr, depth + 1);
                if (n.u.rel.rowExpr != GX_NO_NODE) {
                    text += ',';
                    GXFormulaToText(n.u.rel.rowExpr, depth + 1);
                }
                text += '}';
            }
            break;
        default:
            break;
        }
        if (paren) text += ')';
    }

private:
    // Whether the printed text of a node ends with a cell reference.
    bool EndsInCell(uint16_t index) const
    {
        for (int guard = 0; index != GX_NO_NODE && index < m_f->count && guard < 2 * static_cast<int>(GX_MAX_NODES); ++guard) {
            const GX_NODE& n = m_f->nodes[index];
            if (n.flags & GX_NF_PAREN)
                return false;
            if (n.kind == GX_NODE_CELL)
                return true;
            if (n.kind == GX_NODE_EXTENSION || (n.kind == GX_NODE_OPERATOR &&
                (GXOperatorForm(n.u.op) == GX_OPF_INFIX || GXOperatorForm(n.u.op) == GX_OPF_PREFIX ||
                 GXOperatorForm(n.u.op) == GX_OPF_COND))) {
                index = n.link1;
                continue;
            }
            return false;
        }
        return false;
    }

    void Operator(const GX_NODE& n, int depth)
    {
        switch (GXOperatorForm(n.u.op)) {
        case GX_OPF_INFIX:
            GXFormulaToText(n.link0, depth + 1);
            // A cell joined to a name or a call: written with ".." the scanner would read
            // "A1..Name" as one name, so the colon form is written.
            text += n.u.op == GX_OP_RANGE ? ":" : GXOperatorSpelling(n.u.op);
            GXFormulaToText(n.link1, depth + 1);
            break;
        case GX_OPF_PREFIX:
            text += GXOperatorSpelling(n.u.op);
            GXFormulaToText(n.link1, depth + 1);
            break;
        case GX_OPF_POSTFIX:
            GXFormulaToText(n.link1, depth + 1);
            text += '%';
            break;
        case GX_OPF_COND:
            // The ":" and the other branch are printed by the extension node below link1.
            GXFormulaToText(n.link0, depth + 1);
            text += '?';
            GXFormulaToText(n.link1, depth + 1);
            break;
        case GX_OPF_LITERAL:
            // "???" would read as "??" then "?": a blank keeps a preceding "?" apart.
            if (!text.empty() && text.back() == '?')
                text += ' ';
            text += "??";
            break;
        }
    }

    const GX_FORMULA* m_f;
};

}  // namespace

std::string GXFormulaString(int /*h*/, const GX_FORMULA* f)
{
    // Without a root the result is empty, with no "=", even if other parts are set.
    if (f == nullptr || f->root == GX_NO_NODE)
        return std::string();
    FormulaWriter w(f);
    w.text = "=";
    w.GXFormulaToText(f->root);
    // The parts follow in fixed order, each with its own mark:
    // =expression;constraint\references//comment.
    if (f->constraint != GX_NO_NODE) {
        w.text += ';';
        w.GXFormulaToText(f->constraint);
    }
    if (f->depends != GX_NO_NODE) {
        // Items pushed off the sheet by an edit became error literals: they name nothing and
        // could not be read back, so only the references are written.
        std::string items;
        uint16_t item = f->depends;
        int guard = 0;
        while (item != GX_NO_NODE && item < f->count && guard++ < static_cast<int>(GX_MAX_NODES)) {
            const GX_NODE& n = f->nodes[item];
            if (n.kind == GX_NODE_CELL || n.kind == GX_NODE_RANGE || n.kind == GX_NODE_NAMED_CELL ||
                n.kind == GX_NODE_NAMED_RANGE) {
                // Each item gets its own writer, so its text can be joined with commas only
                // between items that were written: A1, an error literal and B2 give \A1,B2.
                FormulaWriter one(f);
                one.GXFormulaToText(item);  // items are references: their link1 only chains the list
                if (!items.empty())
                    items += ',';
                items += one.text;
            }
            item = n.link1;
        }
        if (!items.empty()) {
            w.text += '\\';
            w.text += items;
        }
    }
    if (f->comment) {
        w.text += "//";
        w.text += f->comment;
    }
    return w.text;
}

// Returns the full length without the closing zero, even when the copy was cut, so a result of cap
// or more means truncation. With cap 0 nothing is written, and cap - 1 is never computed, as it
// would wrap.
size_t GXFormulaText(int h, const GX_FORMULA* f, char* out, size_t cap)
{
    std::string s = GXFormulaString(h, f);
    if (cap > 0) {
        size_t n = s.size() < cap - 1 ? s.size() : cap - 1;
        std::memcpy(out, s.data(), n);
        out[n] = 0;
    }
    return s.size();
}
