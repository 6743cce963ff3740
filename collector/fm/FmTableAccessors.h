// Each module's table accessors under the names its request classes give them, from the facade's
// operation table (RfcOperations.def, last column): LineCount() and GetLine(row, line) for a
// module with one table, GetLine(row) for one whose table holds a single line, and the pair
// <Table>Count() and <Table>Line(row, line) per table of a module with several (PatchcommentCount,
// V2NormalRecordsLine). Every module gets a class C<Module>Tables named after its call operation
// (CThSapRelTables, CSapwlStatrecReadFileTables); each request class of the module derives from it
// (FM_REQUEST_CLASS), the x classes through their base layout's class.
//
// A line number passes to the library unchanged (1 to the count); a table that the object's layout
// lacks counts 0 lines and reads none, as the facade's accessors do.
#pragma once

#include "CRfcFunctionModule.h"
#include "RfcRecords.h"

// Each call operation closes the previous module's class and opens its own.
#define FM_TABLES_CLASS(op) \
    }; \
    class C##op##Tables : public CRfcFunctionModule { \
    public: \
        using CRfcFunctionModule::CRfcFunctionModule;
#define RFC_OP_CALL(op, module, params) FM_TABLES_CLASS(op)
#define RFC_OP_CALL0(op, module) FM_TABLES_CLASS(op)
#define RFC_OP_CALL_PRESET(op, module, params, member, value) FM_TABLES_CLASS(op)
#define RFC_OP_COUNT(op, module, table, accessor) \
    unsigned accessor() { return TableCount(table); }
#define RFC_OP_LINE(op, module, table, row, accessor) \
    void accessor(row* record, unsigned line) { TableLine(table, record, line); }
#define RFC_OP_SINGLE(op, module, table, row, accessor) \
    void accessor(row* record) { TableLine(table, record, 1); }
#define RFC_OP_FREE(op, module)
struct FmTableAccessorsBegin {
#include "RfcOperations.def"
};
#undef FM_TABLES_CLASS
#undef RFC_OP_CALL
#undef RFC_OP_CALL0
#undef RFC_OP_CALL_PRESET
#undef RFC_OP_COUNT
#undef RFC_OP_LINE
#undef RFC_OP_SINGLE
#undef RFC_OP_FREE
