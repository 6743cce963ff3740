// The machine page's grid described once: one row per host record, then (with a dedicated
// database host) one per database-host record; a column per record field. Loading, checking and
// storing the rows need no window, so they live here and the page only moves texts between these
// rows and its grid.
#pragma once

#include <afx.h>

#include <vector>

#include "SessionRecords.h"

// Grid columns: 0 is the row-header column with the machine's name, 1 to 6 the data columns.
constexpr int kMachineColumns = 7;

struct MachineColumn {
    LPCTSTR header;
    int width;                               // pixels
    qel::reduction::Field hostField;
    qel::reduction::Field databaseField;
    bool number;                             // a 32-bit integer field shown as a number cell
    LPCTSTR missing;                         // message when the cell is empty (or "?" for texts)
    LPCTSTR notPositive;                     // numbers: message when the value is 0 or less
    LPCTSTR noun;                            // what the refusals of bad numbers and long texts name
};

extern const MachineColumn kMachineColumnTable[kMachineColumns];

// The characters a text column's records keep (the shorter of the host and database fields).
std::size_t MachineTextLimit(const MachineColumn& column);

// One grid row's texts, column 0 to 6, and the record it belongs to: its index among the page's
// records (the hosts, then the database hosts), or -1 for a row that came from no record.
struct MachineRow {
    CString cells[kMachineColumns];
    int record = -1;
};

// The rows the page shows: every host record, then, when the system has a dedicated database
// host, every database-host record. Number cells hold the integer as decimal text.
std::vector<MachineRow> LoadMachineRows(const unsigned char* hosts, int hostCount, const unsigned char* databases,
                                        int databaseCount, bool dedicatedDatabase);

// A number cell's text as the user writes it in the user's locale: blanks around it, a sign,
// digits (in groups of three set apart by the locale's group separator), the locale's decimal
// separator with a fraction, an exponent. read: the text starts with a number (else value is 0);
// whole: nothing else is in it.
struct MachineNumber {
    bool read = false;
    bool whole = false;
    double value = 0;
};
MachineNumber ReadMachineNumber(const CString& text);

// Checks one cell's text. Empty on success, else the message. A number must be the whole text
// (ReadMachineNumber) and a whole number: a text without a number up front or a value below 1 gets
// the field's "greater than zero" message; a fraction above it, one above 2147483647, and a text
// with anything after its number ("4GB", "0x10", "inf") are refused.
CString CheckMachineCell(int column, const CString& text);

// The first bad cell of the rows, in row and then column order: its row index (from 0) and
// column, and the message. False when every cell passes.
bool FindBadMachineCell(const std::vector<MachineRow>& rows, int* row, int* column, CString* message);

// Writes each row back into the record it carries (wherever the row now stands in the grid):
// vendor and model as texts, the numbers as 32-bit integers. The names in column 0 are never
// written; a row without a record of this page writes nothing. Call only after
// FindBadMachineCell found nothing.
void StoreMachineRows(const std::vector<MachineRow>& rows, unsigned char* hosts, int hostCount,
                      unsigned char* databases, int databaseCount, bool dedicatedDatabase);
