// The interface of one function module in one release layout, as a request class uses it:
// exporting and importing parameters (each bound to a member of the facade's parameters record),
// and tables (each with its line structure, bound member by member to the row record).
#pragma once

#include "CStringRfc.h"
#include "FmStructure.h"
#include "RfcRecords.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// A result-record type seen through its member-name table.
struct FmRecordType {
    int (*index)(const char* name);              // -1: no such member
    CStringRfc* (*member)(void* record, int index);
    int count;
};

template <class R>
FmRecordType FmRecordTypeOf() {
    return {[](const char* name) {
                for (int i = 0; i < R::kCount; ++i)
                    if (std::strcmp(R::kMembers[i].name, name) == 0) return i;
                return -1;
            },
            [](void* record, int index) { return static_cast<R*>(record)->Member(index); }, R::kCount};
}

struct FmParam {
    std::string name;
    FmElement field; // type and length (offset unused)
    int member = -1; // in the parameters record
    // A structure parameter: its description, and per element the member (-1: not kept).
    std::shared_ptr<FmStructure> structure;
    std::vector<int> members;
};

struct FmTable {
    std::string name;
    std::shared_ptr<FmStructure> structure;
    unsigned leng = 0;        // the entry's own line-length field (0 for most modules)
    FmRecordType row{};
    std::vector<int> members; // per element: the row member, -1 for fields that are not kept
    // per element: a conversion of its own instead of the type's (null: the type's)
    std::vector<void (*)(const uint8_t* field, CStringRfc& member)> readers;
};

class FmModule {
public:
    FmModule(const char* module, FmRecordType params) : module_(module), params_(params) {}

    // Field specifications as in FmWorkloadTables.h ("C12", "I", "X2").
    FmModule& Export(const char* name, const char* type);
    FmModule& Import(const char* name, const char* type);
    // Received (the module sends it) but kept in no member.
    FmModule& ImportNotKept(const char* name, const char* type);
    // A structure parameter; its elements go to the members named prefix + element name.
    FmModule& ImportStructure(const char* name, std::shared_ptr<FmStructure> structure, const char* prefix = "");
    // A row type without a member table (FmRecordType{}) makes a table that is passed but not read.
    FmModule& Table(const char* name, std::shared_ptr<FmStructure> structure, FmRecordType row, unsigned leng = 0);
    // The element of the last table added is converted by reader instead of by its type.
    FmModule& ReadWith(const char* element, void (*reader)(const uint8_t* field, CStringRfc& member));
    // The module is called with RfcCallReceive and nothing else (RFC_PING).
    FmModule& CallReceiveOnly() {
        call_receive_ = true;
        return *this;
    }

    const std::string& Name() const { return module_; }
    const std::vector<FmParam>& Exporting() const { return exporting_; }
    const std::vector<FmParam>& Importing() const { return importing_; }
    const std::vector<FmTable>& Tables() const { return tables_; }
    bool IsCallReceiveOnly() const { return call_receive_; }
    int TablePosition(const char* name) const;
    FmRecordType Params() const { return params_; }

private:
    FmParam MakeParam(const char* name, const char* type, bool kept = true) const;

    std::string module_;
    FmRecordType params_;
    std::vector<FmParam> exporting_, importing_; // kept in ascending order of the names
    std::vector<FmTable> tables_;                // in the order they were added
    bool call_receive_ = false;
};
