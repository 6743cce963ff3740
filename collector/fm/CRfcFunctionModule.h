// A function-module request object driven by its module's interface (FmModule): one class per
// module and release layout derives from it and only names its interface (FmRequestClasses.cpp).
// It owns the RFC library's internal tables that the module fills, so that the facade can read
// them line by line after the call, and raises every failure as CRfcException.
#pragma once

#include "CRfcRequest.h"
#include "FmModule.h"

#include <vector>

class CRfcFunctionModule : public CRfcRequest {
public:
    explicit CRfcFunctionModule(FmModule& module);
    ~CRfcFunctionModule() override; // deletes the tables

    void Call(RFC_HANDLE* handle, void* params) override;
    BOOL HasTable(LPCTSTR table) const override;
    unsigned TableCount(LPCTSTR table) override;
    void TableLine(LPCTSTR table, void* row, unsigned line) override;
    void FreeTables() override;
    std::vector<RfcLineField> TableFields(LPCTSTR table) const override;
    const unsigned char* TableRawLine(LPCTSTR table, unsigned line) override;

    // By position in the tables array (ascending table names).
    unsigned TableLineCount(int position) const;
    void Line(int position, void* row, unsigned line);
    void DeleteTables();

    const FmModule& Module() const { return module_; }
    const RFC_TABLE* TablesArray() const { return tables_.data(); }
    const RFC_ERROR_INFO_EX& ErrorInfo() const { return error_; }

private:
    [[noreturn]] void RaiseLast();
    void Convert(const FmTable& t, const uint8_t* line, void* row);

    FmModule& module_;
    std::vector<RFC_TABLE> tables_; // one per table and a terminating entry
    RFC_ERROR_INFO_EX error_;
};
