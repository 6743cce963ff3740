// The operator table: spelling and form of every operator code, in code order.
#include "GXEngine.h"

namespace {

struct OperatorInfo {
    uint32_t code;
    const char* spelling;
    GXOpForm form;
};

// Both lookups use the operator code as the row index, so a new operator must sit at the position
// of its code. A spelling alone is not unique: "%" is both the infix GX_OP_MOD and the postfix
// GX_OP_PERCENT, and only the form tells them apart.
const OperatorInfo kOperators[GX_OP_COUNT] = {
    {GX_OP_ADD, "+", GX_OPF_INFIX},      {GX_OP_SUB, "-", GX_OPF_INFIX},
    {GX_OP_PLUS, "+", GX_OPF_PREFIX},    {GX_OP_NEG, "-", GX_OPF_PREFIX},
    {GX_OP_MUL, "*", GX_OPF_INFIX},      {GX_OP_DIV, "/", GX_OPF_INFIX},
    {GX_OP_POW, "**", GX_OPF_INFIX},     {GX_OP_MOD, "%", GX_OPF_INFIX},
    {GX_OP_AND, "&&", GX_OPF_INFIX},     {GX_OP_OR, "||", GX_OPF_INFIX},
    {GX_OP_NOT, "!", GX_OPF_PREFIX},     {GX_OP_BAND, "&", GX_OPF_INFIX},
    {GX_OP_BOR, "|", GX_OPF_INFIX},      {GX_OP_BXOR, "^", GX_OPF_INFIX},
    {GX_OP_BNOT, "~", GX_OPF_PREFIX},    {GX_OP_SHL, "<<", GX_OPF_INFIX},
    {GX_OP_SHR, ">>", GX_OPF_INFIX},     {GX_OP_EQ, "==", GX_OPF_INFIX},
    {GX_OP_NE, "!=", GX_OPF_INFIX},      {GX_OP_LT, "<", GX_OPF_INFIX},
    {GX_OP_GT, ">", GX_OPF_INFIX},       {GX_OP_LE, "<=", GX_OPF_INFIX},
    {GX_OP_GE, ">=", GX_OPF_INFIX},      {GX_OP_COND, "?", GX_OPF_COND},
    {GX_OP_RANGE, "..", GX_OPF_INFIX},   {GX_OP_PERCENT, "%", GX_OPF_POSTFIX},
    {GX_OP_ERROR, "", GX_OPF_LITERAL},
};

}  // namespace

const char* GXOperatorSpelling(uint32_t code)
{
    // The code is unsigned, so one upper bound check covers every value outside the table.
    return code < GX_OP_COUNT ? kOperators[code].spelling : "";
}

GXOpForm GXOperatorForm(uint32_t code)
{
    return code < GX_OP_COUNT ? kOperators[code].form : GX_OPF_LITERAL;
}
