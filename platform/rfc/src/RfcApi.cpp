// The C functions of the library over the connection table, the structure registry and the
// internal tables.
#include "qelrfc/rfc.h"

#include "Connection.h"
#include "InternalTable.h"
#include "LastError.h"
#include "StructRegistry.h"
#include "qelrfc/ReplyDecoder.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

using namespace qelrfc;

namespace {

// Guards g_connections and g_next_handle. It is held only for a lookup, an insert or an erase,
// never while a connection talks to its partner, so one slow call does not hold up the other
// handles.
std::mutex g_table_mutex;
// The shared pointer lets a call in progress keep its connection alive while another thread takes
// the handle out of the table.
std::map<RFC_HANDLE, std::shared_ptr<Connection>> g_connections;
// Starting at 1 leaves 0 free to mean "no handle", which RfcOpenExCancelable returns on failure.
RFC_HANDLE g_next_handle = 1; // never reused, so a closed handle stays unknown

// Hands out a copy of the shared pointer, so the connection outlives the lock and a concurrent
// RfcClose. An unknown handle gives null.
std::shared_ptr<Connection> Find(RFC_HANDLE handle) {
    std::lock_guard<std::mutex> lock(g_table_mutex);
    auto it = g_connections.find(handle);
    return it == g_connections.end() ? nullptr : it->second;
}

// Unset, non-numeric, zero and negative values all fall back to two minutes: "5000" gives 5000,
// "abc" is read as 0 and gives 120000. The variable is read anew at each open.
int TimeoutMs() {
    const char* env = std::getenv("QEL_RFC_TIMEOUT_MS");
    int ms = env ? std::atoi(env) : 0;
    return ms > 0 ? ms : 120000;
}

RFC_RC Fail(int group, const char* key, const char* message) {
    SetLastError(group, key, message);
    return RFC_FAILURE;
}

// Records the last error itself, so a caller that gets null only has to return its failure code.
std::shared_ptr<Connection> FindOrFail(RFC_HANDLE handle) {
    auto c = Find(handle);
    if (!c) SetLastError(RFC_ERROR_HANDLE, "RFC_INVALID_HANDLE", "invalid RFC handle");
    return c;
}

} // namespace

// Shared between the thread that opens and the thread that cancels. The lock covers both fields,
// so a cancel either is seen before the open starts or finds the pending connection to close.
struct RfcOpenCancelState {
    std::mutex lock;
    bool on = false;
    std::shared_ptr<Connection> pending; // the connection being opened under this cancel
};

extern "C" {

// Socket::Connect runs Startup itself, so the socket layer does not depend on this call. A failure
// is dropped here and reported by the connect.
void RfcInit(void) { Socket::Startup(); }

RFC_HANDLE RfcOpenEx(const char* connect_string, RFC_ERROR_INFO_EX* error) {
    return RfcOpenExCancelable(connect_string, error, nullptr);
}

RFC_OPEN_CANCEL RfcCreateOpenCancel(void) { return new RfcOpenCancelState; }

// The open locks the cancel again after the connection attempt ends, so delete it only once
// RfcOpenExCancelable has returned.
void RfcDeleteOpenCancel(RFC_OPEN_CANCEL cancel) { delete cancel; }

void RfcSetOpenCancel(RFC_OPEN_CANCEL cancel, int on) {
    if (!cancel) return;
    // The pointer is copied out so that Close runs without the lock, which the opening thread
    // needs as soon as its attempt ends.
    std::shared_ptr<Connection> pending;
    {
        std::lock_guard<std::mutex> lock(cancel->lock);
        cancel->on = on != 0;
        if (cancel->on) pending = cancel->pending;
    }
    if (pending) pending->Close();
}

// Returns a handle above 0, or 0 with the same error in the last error and in *error. A null
// cancel makes it a plain open, which is how RfcOpenEx uses it.
RFC_HANDLE RfcOpenExCancelable(const char* connect_string, RFC_ERROR_INFO_EX* error, RFC_OPEN_CANCEL cancel) {
    RFC_ERROR_INFO_EX e{};
    auto canceled = [&e] { FillError(&e, RFC_ERROR_CANCELED, "RFC_CANCELED", "connection canceled while opening"); };
    if (!connect_string) {
        FillError(&e, RFC_ERROR_PROGRAM, "RFC_CONNECT_STRING", "no connect string");
    } else {
        auto c = std::make_shared<Connection>(TimeoutMs());
        bool on = false;
        if (cancel) {
            std::lock_guard<std::mutex> lock(cancel->lock);
            on = cancel->on;
            // Testing the flag and publishing the connection under one lock leaves no gap in which
            // a cancel could miss both.
            if (!on) cancel->pending = c;
        }
        bool opened = !on && c->Open(connect_string, e);
        if (cancel) {
            std::lock_guard<std::mutex> lock(cancel->lock);
            cancel->pending.reset();
            // The flag is read again because a cancel may have come while Open ran. Dropping
            // pending first means a later cancel can no longer close a connection that is already
            // handed out.
            on = cancel->on;
        }
        // The cancel came too late to make Open fail, so the finished connection is closed here
        // instead of getting a handle.
        if (opened && on) {
            c->Close();
            opened = false;
        }
        // Replaces whatever error Open reported when its connection was closed under it, so the
        // caller sees a cancel and not a network failure.
        if (on && !opened) canceled();
        if (opened) {
            std::lock_guard<std::mutex> lock(g_table_mutex);
            RFC_HANDLE h = g_next_handle++;
            g_connections[h] = c;
            return h;
        }
    }
    SetLastError(e);
    if (error) *error = e;
    return 0;
}

// Tells three cases apart: 0 is no handle, an unknown number is invalid, and a known handle with a
// broken connection is closed. SetLastError is not called here; the details go to error.
int RfcIsValidHandle(RFC_HANDLE handle, RFC_ERROR_INFO_EX* error) {
    if (handle == 0) {
        FillError(error, RFC_ERROR_HANDLE, "RFC_INVALID_HANDLE", "no RFC handle");
        return RFC_NO_HANDLE;
    }
    auto c = Find(handle);
    if (!c) {
        FillError(error, RFC_ERROR_HANDLE, "RFC_INVALID_HANDLE", "RFC handle not open");
        return RFC_INVALID_HANDLE;
    }
    if (c->Broken()) {
        if (error) *error = c->BrokenError();
        return RFC_CLOSED;
    }
    return RFC_OK;
}

RFC_RC RfcGetAttributes(RFC_HANDLE handle, RFC_ATTRIBUTES* attributes) {
    if (!attributes) return Fail(RFC_ERROR_PROGRAM, "RFC_BAD_ARGUMENT", "no attributes buffer");
    auto c = FindOrFail(handle);
    if (!c) return RFC_FAILURE;
    *attributes = c->Attributes();
    return RFC_OK;
}

// An unknown or already closed handle is ignored. Of two threads closing the same handle only one
// finds the entry, so Close is called once from here.
void RfcClose(RFC_HANDLE handle) {
    std::shared_ptr<Connection> c;
    {
        std::lock_guard<std::mutex> lock(g_table_mutex);
        auto it = g_connections.find(handle);
        if (it == g_connections.end()) return;
        c = it->second;
        g_connections.erase(it);
    }
    // Runs after the table lock is released, so closing cannot block lookups of other handles.
    c->Close();
}

// A null error is allowed for callers that want only the group.
int RfcLastErrorEx(RFC_ERROR_INFO_EX* error) {
    if (error) *error = LastError();
    return LastError().group;
}

RFC_RC RfcInstallStructure(const char* name, const RFC_TYPE_ELEMENT* elements, unsigned entries,
                           RFC_TYPEHANDLE* type_handle) {
    if (!type_handle) return Fail(RFC_ERROR_PROGRAM, "RFC_BAD_ARGUMENT", "no type handle");
    std::string text;
    // A local handle, so *type_handle keeps its old value when the installation fails.
    RFC_TYPEHANDLE h = 0;
    if (!StructRegistry::Instance().Install(name, elements, entries, h, text)) {
        SetLastError(RFC_ERROR_PROGRAM, "RFC_BAD_STRUCTURE", text);
        return RFC_FAILURE;
    }
    *type_handle = h;
    return RFC_OK;
}

RFC_RC RfcCall(RFC_HANDLE handle, const char* function, RFC_PARAMETER* exporting, RFC_TABLE* tables) {
    auto c = FindOrFail(handle);
    if (!c) return RFC_FAILURE;
    RFC_ERROR_INFO_EX e{};
    RFC_RC rc = c->Call(function, exporting, tables, e);
    if (rc != RFC_OK) SetLastError(e);
    return rc;
}

RFC_RC RfcReceive(RFC_HANDLE handle, RFC_PARAMETER* importing, RFC_TABLE* tables, char** exception) {
    // Cleared before the handle is looked up, so the caller does not read a stale exception after
    // an invalid handle.
    if (exception) *exception = nullptr;
    auto c = FindOrFail(handle);
    if (!c) return RFC_FAILURE;
    RFC_ERROR_INFO_EX e{};
    RFC_RC rc = c->Receive(importing, tables, exception, e);
    if (rc != RFC_OK) SetLastError(e);
    return rc;
}

// A failed call skips the receive, as there is no reply to wait for. Each half looks the handle up
// itself, so a close in between makes the receive fail with an invalid handle.
RFC_RC RfcCallReceive(RFC_HANDLE handle, const char* function, RFC_PARAMETER* exporting, RFC_PARAMETER* importing,
                      RFC_TABLE* tables, char** exception) {
    RFC_RC rc = RfcCall(handle, function, exporting, tables);
    if (rc != RFC_OK) return rc;
    return RfcReceive(handle, importing, tables, exception);
}

ITAB_H ItCreate(const char* name, unsigned leng, unsigned occu, unsigned memo) {
    InternalTable* t = InternalTable::Create(name, leng);
    if (!t) SetLastError(RFC_ERROR_PROGRAM, "RFC_BAD_ARGUMENT", "table line length 0");
    return t;
}

// Clears the table but does not delete it; ItDelete is the call that gives up the handle.
int ItFree(ITAB_H table) {
    InternalTable* t = InternalTable::Lookup(table);
    if (!t) return Fail(RFC_ERROR_PROGRAM, "RFC_INVALID_TABLE", "invalid table handle");
    t->Clear();
    return 0;
}

int ItDelete(ITAB_H table) {
    if (!InternalTable::Delete(table)) return Fail(RFC_ERROR_PROGRAM, "RFC_INVALID_TABLE", "invalid table handle");
    return 0;
}

// Both an empty table and an invalid handle give 0, and no last error is set for either.
unsigned ItFill(ITAB_H table) {
    InternalTable* t = InternalTable::Lookup(table);
    return t ? t->Count() : 0;
}

// The two null results differ in the key of the last error: RFC_INVALID_TABLE for the handle,
// RFC_NO_LINE for the line number.
void* ItGetLine(ITAB_H table, unsigned line) {
    InternalTable* t = InternalTable::Lookup(table);
    if (!t) {
        SetLastError(RFC_ERROR_PROGRAM, "RFC_INVALID_TABLE", "invalid table handle");
        return nullptr;
    }
    uint8_t* p = t->Line(line);
    if (!p) SetLastError(RFC_ERROR_PROGRAM, "RFC_NO_LINE", "table line " + std::to_string(line) + " does not exist");
    return p;
}

void* ItAppLine(ITAB_H table) {
    InternalTable* t = InternalTable::Lookup(table);
    if (!t) {
        SetLastError(RFC_ERROR_PROGRAM, "RFC_INVALID_TABLE", "invalid table handle");
        return nullptr;
    }
    return t->Append();
}

} // extern "C"
