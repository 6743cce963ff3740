// Our RFC client library: connections to the simulated SAP system over TCP, function-module
// calls, structure descriptions and internal tables. The wire protocol is in docs/rfc-protocol.md.
//
// Thread safety: every function may be called from any thread. The last error is kept per
// thread. RfcClose from another thread ends a call that is blocked on the same handle at once.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned int RFC_HANDLE;      // 0: no handle
typedef int RFC_RC;
typedef unsigned int RFC_TYPEHANDLE;  // 0-10 field types, installed structures from 1000 on
typedef void* ITAB_H;                 // internal table, NULL on failure

enum {
    RFC_OK = 0,
    RFC_FAILURE = 1,
    RFC_EXCEPTION = 2,      // the function module raised an ABAP exception
    RFC_SYS_EXCEPTION = 3,  // the partner reported a system failure
    RFC_CLOSED = 6,         // RfcIsValidHandle: handle held, connection broken
    RFC_INVALID_HANDLE = 16,// RfcIsValidHandle: handle unknown or already closed
    RFC_NO_HANDLE = 18      // RfcIsValidHandle: handle 0
};

// Field types, numbered as structure descriptions and parameter lists use them.
enum {
    RFCTYPE_CHAR = 0,
    RFCTYPE_DATE = 1,
    RFCTYPE_BCD = 2,
    RFCTYPE_TIME = 3,
    RFCTYPE_BYTE = 4,
    RFCTYPE_NUM = 6,
    RFCTYPE_FLOAT = 7,
    RFCTYPE_INT = 8,
    RFCTYPE_INT2 = 9,
    RFCTYPE_INT1 = 10
};

// Error groups written into RFC_ERROR_INFO_EX.group.
enum {
    RFC_ERROR_PROGRAM = 101,       // bad arguments
    RFC_ERROR_COMMUNICATION = 102, // connect, send or receive failed, time-out, connection lost
    RFC_ERROR_LOGON_FAILURE = 103, // user, password or client rejected
    RFC_ERROR_SYSTEM_FAILURE = 104,// the partner failed (unknown function module, short dump)
    RFC_ERROR_APPLICATION_EXCEPTION = 105, // the function module raised an exception
    RFC_ERROR_PROTOCOL = 107,      // malformed or unexpected message
    RFC_ERROR_HANDLE = 108,        // invalid or closed handle
    RFC_ERROR_CANCELED = 109       // the handle was closed while a call waited
};

typedef struct {
    int group;
    char key[33];
    char message[513];
} RFC_ERROR_INFO_EX;

// Connection attributes; the field offsets are fixed (the record is 556 bytes).
typedef struct {
    char dest[64 + 1];              // 0
    char own_host[100 + 1];         // 65
    char partner_host[100 + 1];     // 166
    char systnr[2 + 1];             // 267
    char sysid[8 + 1];              // 270
    char client[3 + 1];             // 279
    char user[12 + 1];              // 283
    char language[1 + 1];           // 296
    char trace;                     // 298
    char ISO_language[2 + 1];       // 299
    char own_codepage[4 + 1];       // 302
    char partner_codepage[4 + 1];   // 307
    char rfc_role;                  // 312
    char own_type;                  // 313
    char own_rel[4 + 1];            // 314
    char partner_type;              // 319
    char partner_rel[4 + 1];        // 320
    char kernel_rel[4 + 1];         // 325
    char CPIC_convid[8 + 1];        // 330
    char reserved[217];             // 339 .. 555
} RFC_ATTRIBUTES;

typedef struct {
    const char* name;   // NULL ends an array
    unsigned nlen;      // 0: name is NUL-terminated
    RFC_TYPEHANDLE type;
    unsigned leng;      // buffer length in bytes
    void* addr;
} RFC_PARAMETER;

typedef struct {
    const char* name;   // NULL ends an array
    unsigned nlen;
    RFC_TYPEHANDLE type;
    unsigned leng;      // line length in bytes
    ITAB_H ithandle;
    int itmode;         // unused, 0
} RFC_TABLE;

typedef struct {
    const char* name;
    RFC_TYPEHANDLE type;
    unsigned length;
    unsigned decimals;
    unsigned offset;    // ignored on input: the library lays the line out itself
} RFC_TYPE_ELEMENT;

void RfcInit(void);
RFC_HANDLE RfcOpenEx(const char* connect_string, RFC_ERROR_INFO_EX* error);

// An open that another thread can end: a connect or a logon waits up to the call time-out for a
// partner that accepted and does not answer, and the thread that stops the program cannot wait so
// long. RfcSetOpenCancel(cancel, 1) ends the open in progress at once and fails every later one
// (RFC_ERROR_CANCELED) until RfcSetOpenCancel(cancel, 0). An open that had succeeded when the
// cancel came is closed again and fails too, so a cancel never leaves a connection open.
typedef struct RfcOpenCancelState* RFC_OPEN_CANCEL;
RFC_OPEN_CANCEL RfcCreateOpenCancel(void);
void RfcDeleteOpenCancel(RFC_OPEN_CANCEL cancel); // no open may still use it
void RfcSetOpenCancel(RFC_OPEN_CANCEL cancel, int on);
RFC_HANDLE RfcOpenExCancelable(const char* connect_string, RFC_ERROR_INFO_EX* error, RFC_OPEN_CANCEL cancel);
int RfcIsValidHandle(RFC_HANDLE handle, RFC_ERROR_INFO_EX* error);
RFC_RC RfcGetAttributes(RFC_HANDLE handle, RFC_ATTRIBUTES* attributes);
void RfcClose(RFC_HANDLE handle);
int RfcLastErrorEx(RFC_ERROR_INFO_EX* error);
RFC_RC RfcInstallStructure(const char* name, const RFC_TYPE_ELEMENT* elements, unsigned entries,
                           RFC_TYPEHANDLE* type_handle);
RFC_RC RfcCall(RFC_HANDLE handle, const char* function, RFC_PARAMETER* exporting, RFC_TABLE* tables);
RFC_RC RfcReceive(RFC_HANDLE handle, RFC_PARAMETER* importing, RFC_TABLE* tables, char** exception);
RFC_RC RfcCallReceive(RFC_HANDLE handle, const char* function, RFC_PARAMETER* exporting,
                      RFC_PARAMETER* importing, RFC_TABLE* tables, char** exception);

ITAB_H ItCreate(const char* name, unsigned leng, unsigned occu, unsigned memo);
int ItFree(ITAB_H table);
int ItDelete(ITAB_H table);
unsigned ItFill(ITAB_H table);
void* ItGetLine(ITAB_H table, unsigned line);
void* ItAppLine(ITAB_H table);

#ifdef __cplusplus
}
#endif
