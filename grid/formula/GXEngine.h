// Formula engine of the grid: plain functions over an engine handle (1-based sheet number).
// Functions return 1 for success and 0 for failure; failures are error numbers 0..381 whose texts
// come from one table (GXGetEngineErrorText). Every engine heap block goes through the engine
// memory registry so that all of them can be released together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- limits --------------------------------------------------------------------------------

constexpr uint32_t GX_MAX_ROW = 8388607u;  // rows run 1..GX_MAX_ROW
constexpr uint32_t GX_MAX_COL = 4095u;  // columns run 0..GX_MAX_COL, 0 is "A"
constexpr uint32_t GX_HASH_SIZE = 32749u;
constexpr uint32_t GX_MAX_NODES = 200u;
constexpr uint32_t GX_TEXT_MAX = 511u;  // longest text a cell value or a string literal keeps
constexpr uint32_t GX_STORED_TEXT_MAX = 1039u;  // longest text constant a store keeps verbatim
constexpr uint32_t GX_NAME_MAX = 31u;  // longest range name
constexpr uint32_t GX_NO_NODE = 0xFFFFu;
constexpr uint32_t GX_ERROR_COUNT = 382u;

// ---- ranges ---------------------------------------------------------------------------------

// Three words: first row (bits 0-23), last row (bits 0-23), then columns and flags.
struct GX_RANGE {
    uint32_t w[3];
};

constexpr uint32_t GX_R_ROW1_ABS = 1u << 13;
constexpr uint32_t GX_R_COL1_ABS = 1u << 14;
constexpr uint32_t GX_R_ROW2_ABS = 1u << 28;
constexpr uint32_t GX_R_COL2_ABS = 1u << 29;
constexpr uint32_t GX_R_SINGLE = 1u << 30;

// Flags of GXMakeRange / GXMakeCellRef.
constexpr int GX_MR_SINGLE = 1;
constexpr int GX_MR_COL1_ABS = 2;
constexpr int GX_MR_ROW1_ABS = 4;
constexpr int GX_MR_COL2_ABS = 8;
constexpr int GX_MR_ROW2_ABS = 16;

inline uint32_t GXRangeTop(const GX_RANGE& r) { return r.w[0] & 0xFFFFFFu; }
inline uint32_t GXRangeBottom(const GX_RANGE& r) { return r.w[1] & 0xFFFFFFu; }
inline uint32_t GXRangeLeft(const GX_RANGE& r) { return r.w[2] & 0x1FFFu; }
inline uint32_t GXRangeRight(const GX_RANGE& r) { return (r.w[2] >> 15) & 0x1FFFu; }
inline bool GXRangeIsSingle(const GX_RANGE& r) { return (r.w[2] & GX_R_SINGLE) != 0; }
void GXRangeSet(GX_RANGE& r, uint32_t top, uint32_t left, uint32_t bottom, uint32_t right);
void GXNormalizeRange(GX_RANGE& r);
bool GXRangeContains(const GX_RANGE& r, uint32_t row, uint32_t col);

// ---- A1 references ----------------------------------------------------------------------------

const char* GXColumnName(int col);             // static text, or nullptr above GX_MAX_COL
int GXParseColumn(const char* text);           // column number or -1
int GXParseReference(const char* text, GX_RANGE* out);  // 1 and the normalised range, or 0
const char* GXReferenceText(const GX_RANGE& r);         // static text, or nullptr when invalid
GX_RANGE GXMakeRange(int row, int col, int lastRow, int lastCol, int flags);
GX_RANGE GXMakeCellRef(int row, int col, int flags);
int GXRangeTest(const GX_RANGE& a, const GX_RANGE& b);   // 1 when they overlap
int GXRangeEqual(const GX_RANGE& a, const GX_RANGE& b);  // absolute bits ignored

// ---- expression tree ----------------------------------------------------------------------------

enum GXNodeKind : uint8_t {
    GX_NODE_OPERATOR = 0,
    GX_NODE_NUMBER = 1,
    GX_NODE_STRING = 2,
    GX_NODE_CELL = 3,
    GX_NODE_RANGE = 4,
    GX_NODE_NAME = 5,
    GX_NODE_NAMED_CELL = 6,
    GX_NODE_NAMED_RANGE = 7,
    GX_NODE_FUNCTION = 8,
    GX_NODE_ARG = 9,
    GX_NODE_RELATIVE = 10,
    GX_NODE_EXTENSION = 11,
};

constexpr uint8_t GX_NF_PAREN = 0x01;
constexpr uint8_t GX_NF_HEX = 0x02;
constexpr uint8_t GX_NF_UNEVALUATED = 0x04;
constexpr uint8_t GX_NF_NO_DEPENDENCY = 0x10;

// Operator codes; spellings and forms are in the operator table (GXOperatorSpelling).
enum GXOpCode : uint32_t {
    GX_OP_ADD, GX_OP_SUB, GX_OP_PLUS, GX_OP_NEG, GX_OP_MUL, GX_OP_DIV, GX_OP_POW, GX_OP_MOD,
    GX_OP_AND, GX_OP_OR, GX_OP_NOT, GX_OP_BAND, GX_OP_BOR, GX_OP_BXOR, GX_OP_BNOT, GX_OP_SHL,
    GX_OP_SHR, GX_OP_EQ, GX_OP_NE, GX_OP_LT, GX_OP_GT, GX_OP_LE, GX_OP_GE, GX_OP_COND,
    GX_OP_RANGE, GX_OP_PERCENT, GX_OP_ERROR, GX_OP_COUNT
};
enum GXOpForm { GX_OPF_INFIX, GX_OPF_PREFIX, GX_OPF_POSTFIX, GX_OPF_COND, GX_OPF_LITERAL };
const char* GXOperatorSpelling(uint32_t code);
GXOpForm GXOperatorForm(uint32_t code);

struct GX_RANGE_NAME;
struct GX_FUNCTION_DESC;

struct GX_NODE {
    uint8_t kind;
    uint8_t flags;
    uint16_t link0;
    uint16_t link1;
    uint16_t reserved;
    union {
        uint32_t op;              // OPERATOR
        double number;            // NUMBER
        char* text;               // STRING, NAME
        GX_RANGE range;           // CELL, RANGE
        GX_RANGE_NAME* name;      // NAMED_CELL, NAMED_RANGE
        const GX_FUNCTION_DESC* function;  // FUNCTION
        struct { uint16_t back; uint16_t type; } arg;          // ARG
        struct { uint16_t rowExpr; uint16_t colExpr; } rel;     // RELATIVE
        struct { uint16_t back; } ext;                          // EXTENSION
        unsigned char bytes[16];
    } u;
};
static_assert(sizeof(GX_NODE) == 24, "expression node is 24 bytes");

struct GX_FORMULA {
    uint16_t root = GX_NO_NODE;
    uint16_t constraint = GX_NO_NODE;
    uint16_t depends = GX_NO_NODE;
    uint16_t count = 0;
    GX_NODE* nodes = nullptr;
    char* comment = nullptr;
};

// ---- worksheet functions (none are installed by this system) ---------------------------------

struct GX_VALUE;
typedef int (*GXFunctionHandler)(int argc, GX_VALUE* argv, GX_VALUE* result);

struct GX_FUNCTION_PARAM {
    uint16_t type;
    uint32_t flags;  // bit 0 pass unevaluated; bits 1-2 class: 0 required, 1 optional, 2 repeating
};

struct GX_FUNCTION_DESC {
    const char* name;
    GXFunctionHandler handler;
    int noHandler;
    int paramCount;
    const GX_FUNCTION_PARAM* params;
};

// The object behind function lookups; nothing installs one by default.
class GXFunctionLibrary {
public:
    virtual ~GXFunctionLibrary();
    virtual const GX_FUNCTION_DESC* Lookup(const char* name) = 0;
};
void GXSetFunctionLibrary(GXFunctionLibrary* lib);  // takes ownership; null removes
const GX_FUNCTION_DESC* GXLookupFunction(const char* name);

// ---- values ---------------------------------------------------------------------------------

enum GXValueKind : int32_t {
    GX_VAL_NUMBER = 0,
    GX_VAL_STRING = 1,
    GX_VAL_RANGE = 2,
    GX_VAL_CELL = 3,
    GX_VAL_UNEVALUATED = 4,
    GX_VAL_EMPTY = 5,
    GX_VAL_ERROR = 6,
};

struct GX_VALUE {
    int32_t kind;
    union {
        double number;
        char* text;
        GX_RANGE range;
        struct { GX_NODE* nodes; uint16_t index; } expr;
        struct { uint32_t number; uint32_t extra; } error;
    } u;
};

// ---- cells and sheets -----------------------------------------------------------------------

// Object kept with a cell value (the grid keeps the cell's own style there).
class CGXCellAttachment {
public:
    virtual ~CGXCellAttachment();
    virtual CGXCellAttachment* Clone() const = 0;
};

constexpr uint32_t GX_CF_TYPE_MASK = 0x0Fu;
constexpr uint32_t GX_CF_KIND_SHIFT = 4;
constexpr uint32_t GX_CF_KIND_MASK = 0xF0u;
constexpr uint32_t GX_CF_IN_TABLE = 1u << 8;
constexpr uint32_t GX_CF_SLOT_SHIFT = 9;
constexpr uint32_t GX_CF_SLOT_MASK = 0x3Fu << 9;
constexpr uint32_t GX_CF_SORTED = 1u << 15;
constexpr uint32_t GX_CF_CURRENT = 1u << 16;
constexpr uint32_t GX_CF_CHANGED = 1u << 18;
constexpr uint32_t GX_CF_IN_CYCLE = 1u << 19;
constexpr uint32_t GX_CF_VIOLATED = 1u << 20;
constexpr uint32_t GX_CF_DIRTY = 1u << 24;
constexpr uint32_t GX_CF_VISITED = 1u << 25;
constexpr uint32_t GX_CF_ON_PATH = 1u << 26;

enum GXCellType : uint32_t {
    GX_CELL_PLACEHOLDER = 0,
    GX_CELL_NUMBER = 1,
    GX_CELL_TEXT = 2,
    GX_CELL_FORMULA_REFS = 3,
    GX_CELL_FORMULA = 4,
};

enum GXCellValueKind : uint32_t {
    GX_CV_NONE = 0,
    GX_CV_NA = 1,
    GX_CV_ERROR = 2,
    GX_CV_NUMBER = 3,
    GX_CV_LONG_TEXT = 4,
    GX_CV_SHORT_TEXT = 5,
};

struct GX_CELL {
    GX_CELL* next;
    uint32_t row;
    uint32_t col;
    union {
        double number;
        char* text;
        char inl[8];
        struct { uint32_t number; uint32_t extra; } error;
    } value;
    GX_FORMULA* formula;
    uint32_t generation;
    uint32_t flags;
    CGXCellAttachment* attached;
};

inline uint32_t GXCellType(const GX_CELL* c) { return c->flags & GX_CF_TYPE_MASK; }
inline uint32_t GXCellKind(const GX_CELL* c) { return (c->flags & GX_CF_KIND_MASK) >> GX_CF_KIND_SHIFT; }
inline void GXSetCellKind(GX_CELL* c, uint32_t k)
{
    c->flags = (c->flags & ~GX_CF_KIND_MASK) | ((k & 0xFu) << GX_CF_KIND_SHIFT);
}

struct GX_CELL_POOL;
struct GX_CELL_BLOCK {
    uint32_t used;
    uint32_t mark;
    GX_CELL_BLOCK* next;
    GX_CELL_BLOCK* prev;
    GX_CELL_POOL* pool;
    uint32_t word;
    GX_CELL cells[32];
};

struct GX_CELL_POOL {
    GX_CELL_BLOCK* first;
    GX_CELL_BLOCK* last;
    uint32_t live;
    uint32_t deferred;
    uint32_t compact;
};

enum : int { GX_POOL_CONST = 1, GX_POOL_REFS = 2, GX_POOL_PLACEHOLDER = 4, GX_POOL_ALL = 7 };

struct GX_RANGE_NAME {
    GX_RANGE_NAME* next;
    char* name;
    GX_RANGE range;
};

struct GX_CHANGED_RANGE {
    GX_CHANGED_RANGE* next;
    GX_RANGE range;
};

enum GXSetting { GX_SET_SUSPENDED, GX_SET_AUTORECALC, GX_SET_CONSTRAINTS, GX_SET_ITERATIONS,
                 GX_SET_BLANK_ZERO, GX_SET_COUNT };

enum : uint32_t { GX_RS_RUNNING = 1, GX_RS_FORCED = 2, GX_RS_CYCLE = 64 };

struct GX_SHEET {
    GX_CELL* buckets[GX_HASH_SIZE];
    GX_CELL_POOL pools[3];
    uint32_t settings[GX_SET_COUNT];
    uint32_t word15;
    uint32_t liveCells;
    uint32_t modified;
    uint32_t generation;
    uint32_t* rowCounts;
    uint32_t rowCap;
    uint32_t* colCounts;
    uint32_t colCap;
    GX_RANGE used;
    uint32_t usedValid;
    GX_RANGE_NAME* names;
    GX_RANGE_NAME* savedNames;  // a deleted name kept for undo
    GX_RANGE_NAME* retiredNames;  // deleted names that cells kept for undo may still point at
    uint32_t reportNext;
    uint32_t undoRecording;
    GX_RANGE undoRange;
    GX_CELL* undoCells;
    uint32_t undoRecalc;
    uint32_t verbatim;
    uint32_t keepPlaceholders;
    uint32_t cycleFound;
    uint32_t recalcState;
    GX_CHANGED_RANGE* changed;
    char message[260];
    void* owner;
};

// ---- engine memory -------------------------------------------------------------------------

void* GXAlloc(size_t bytes);      // zero-filled, registered
void GXFree(void* block);         // null ignored
void GXReleaseAll();
size_t GXLiveBlocks();
char* GXStrDup(const char* text);           // null stays null
char* GXShortStrDup(const char* inl8);      // 8 inline bytes into a terminated 9-byte block
void GXStoreShortString(char* field8, const char* text, int terminate);
void GXStrUpper(char* text);
void GXTrimRight(char* text);
int GXOutOf32Bits(double d);

// ---- sheets and cells ----------------------------------------------------------------------

int GXCreateFormulaEngine();
void GXDeleteFormulaEngine(int h);
void GXClearFormulaEngine(int h);
GX_SHEET* GXGetSheet(int h);
GX_CELL* GXLookupCell(int h, uint32_t row, uint32_t col);
void GXInsertCell(int h, GX_CELL* cell);
void GXRemoveCell(int h, GX_CELL* cell);
void GXFreeCell(int h, GX_CELL* cell);
void GXDeleteCell(int h, GX_CELL* cell);
CGXCellAttachment* GXTakeAttached(GX_CELL* cell);
int GXStoreNumber(int h, uint32_t row, uint32_t col, double value);
int GXStoreText(int h, uint32_t row, uint32_t col, const char* text);
// The optional value record carries a cell value kind (3 number, 4 text).
int GXStoreFormula(int h, uint32_t row, uint32_t col, const char* text, const GX_VALUE* value);
GX_CELL* GXPlaceholder(int h, uint32_t row, uint32_t col);
GX_CELL* GXCopyCell(int h, const GX_CELL* cell);
GX_CELL* GXAllocCell(int h, int pool);  // pool 1..3; not inserted
void GXSetCellValue(GX_CELL* cell, const GX_VALUE* value);
// A text constant's value, kept whole up to GX_STORED_TEXT_MAX characters.
void GXSetCellText(GX_CELL* cell, const char* text);
int GXBeginDeferral(int h, int mask);
void GXEndDeferral(int h, int mask);
uint32_t GXLiveCount(int h, int mask);
int GXGetUsedRange(int h, GX_RANGE* out);
int GXClipToUsedRange(int h, GX_RANGE* range);
int GXSetSetting(int h, GXSetting which, uint32_t value);
uint32_t GXGetSetting(int h, GXSetting which);
int GXCellPool(const GX_CELL* cell);  // 1..3

struct GX_ITERATOR {
    GX_SHEET* sheet;
    GX_RANGE range;
    int mask;
    int mode;  // 1 probe positions, 2 walk pools, 3 one pool
    uint32_t row, col;
    int pool;
    GX_CELL_BLOCK* block;
    int slot;
};
void GXIterStart(int h, const GX_RANGE& range, int mask, GX_ITERATOR* it);
void GXIterPoolStart(GX_CELL_POOL* pool, GX_ITERATOR* it);
GX_CELL* GXIterNext(GX_ITERATOR* it);
// The cells of one pool (1-based) that are in the sheet's table, in the pool's block order.
std::vector<GX_CELL*> GXPoolCells(GX_SHEET* s, int pool);

GX_FORMULA* GXCopyFormula(const GX_FORMULA* f);
void GXFreeFormula(GX_FORMULA* f);
void GXFreeFormulaNodes(GX_FORMULA* f);  // node texts, array and comment, not the record

// ---- errors --------------------------------------------------------------------------------

const char* GXGetEngineErrorText(int number);
struct GX_ERROR_INFO {
    uint32_t row;
    uint32_t col;
    uint32_t number;
    const char* detail;
};
void GXReportCellError(int h, const GX_ERROR_INFO& info);
void GXReportParseError(int h, uint32_t row, uint32_t col);
int GXLastErrorNumber();
int GXLastErrorPosition();
int GXLastErrorFlag();
void GXSetLastError(int flag, int number, int position);

// ---- scanner -------------------------------------------------------------------------------

enum GXTokenKind : int32_t {
    GX_T_SEMI, GX_T_COLON, GX_T_COMMA, GX_T_QUEST, GX_T_HASH, GX_T_BACKSLASH, GX_T_PLUS,
    GX_T_MINUS, GX_T_STAR, GX_T_SLASH, GX_T_PERCENT, GX_T_BAR, GX_T_CARET, GX_T_AMP, GX_T_BANG,
    GX_T_TILDE, GX_T_LT, GX_T_GT, GX_T_LPAREN, GX_T_RPAREN, GX_T_LBRACE, GX_T_RBRACE, GX_T_ASSIGN,
    GX_T_POW, GX_T_ANDAND, GX_T_OROR, GX_T_SHL, GX_T_SHR, GX_T_LE, GX_T_GE, GX_T_NE, GX_T_EQ,
    GX_T_DOTDOT, GX_T_CELL, GX_T_NAME, GX_T_FUNCTION, GX_T_STRING, GX_T_NUMBER, GX_T_HEX,
    GX_T_COMMENT, GX_T_END, GX_T_ERROR, GX_T_DOT, GX_T_ERRLIT, GX_T_RANGE_RHS
};

struct GX_TOKEN {
    int32_t kind;
    char* value;  // kinds 33-39: a registered copy of the text; the caller owns it
    int32_t error;
    int32_t position;
};

void GXScanSetInput(const char* text);
GX_TOKEN GXScanNext(int mode);

// ---- parser, evaluator, text ----------------------------------------------------------------

int GXParseFormula(int h, const char* text, GX_FORMULA* out);
int GXHasReferences(const GX_FORMULA* f);

GX_VALUE GXEvaluateFormula(int h, uint32_t row, uint32_t col, const GX_FORMULA* f, uint16_t root);
void GXFreeValue(GX_VALUE* v);
int GXRecalcCell(int h, GX_CELL* cell);
int GXCheckConstraint(int h, GX_CELL* cell);
int GXRecalculate(int h);
int GXRecalculateAll(int h);
void GXAddChangedRange(int h, const GX_RANGE& range);
void GXClearChangedRanges(int h);
int GXClearRange(int h, const GX_RANGE& range);
int GXCompareStrings(const char* a, const char* b);

size_t GXFormulaText(int h, const GX_FORMULA* f, char* out, size_t cap);
std::string GXFormulaString(int h, const GX_FORMULA* f);
char* GXEscapeString(char* out, const char* text, int escapeQuotes);
char* GXUnescapeString(char* out, const char* text);
// The shortest text of 14 to 17 significant digits that reads back as the same number.
void GXShortestNumberText(char* buf, size_t cap, double d);
// Whether the text decodes to at most GX_TEXT_MAX characters, the most a literal keeps.
int GXUnescapedFits(const char* text);
int GXHexDigitValue(int ch);

// ---- range names and structural edits -----------------------------------------------------------

int GXDefineRangeName(int h, const char* name, const GX_RANGE& range);
GX_RANGE_NAME* GXFindRangeName(int h, const char* name, GX_RANGE* out);
int GXDeleteRangeName(int h, const char* name);
int GXAddRangeNameRecord(int h, GX_RANGE_NAME* rec);
void GXFreeRangeNames(int h);
int GXInsertRows(int h, uint32_t row, uint32_t count);
int GXInsertCols(int h, uint32_t col, uint32_t count);
int GXRemoveRows(int h, uint32_t row, uint32_t count);
int GXRemoveCols(int h, uint32_t col, uint32_t count);
int GXMoveRowsCols(int h, int rows, uint32_t first, uint32_t last, uint32_t dest);
int GXMoveBlock(int h, const GX_RANGE& src, uint32_t destRow, uint32_t destCol, int plain);
int GXCopyBlock(int h, const GX_RANGE& src, uint32_t destRow, uint32_t destCol, int noRecalc);
// Shifts the relative parts of every cell and range reference of a formula, as a copy by the
// offsets does; a reference leaving the sheet becomes the error literal.
void GXShiftRelativeReferences(GX_FORMULA* f, int64_t dr, int64_t dc);
GX_RANGE GXMakeDestinationRange(const GX_RANGE& src, uint32_t row, uint32_t col);
