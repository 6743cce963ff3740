// Handle maps: which C++ object wraps which Win32 handle. Permanent entries (objects that own or
// were attached to a handle) are process-wide behind one lock, so a window created on one thread
// can be found from another. Temporary wrappers made by FromHandle belong to the thread that asked
// and are deleted at that thread's idle time or end. (The per-thread sets are kept by thread id, not
// in thread_local objects: destructors of thread_local objects are unreliable in this runtime.)
#pragma once

#include <windows.h>

#include <mutex>
#include <unordered_map>

// Keeps a pointer opaque so a null test on `this` survives optimisation: callers of the classic
// library ask a null wrapper pointer for its handle (GetSafeHwnd, GetSafeHdc, ...).
template <class T>
const T* Opaque(const T* p)
{
    asm("" : "+r"(p));
    return p;
}

template <class T>
class CHandleMap {
public:
    using Handle = void*;
    using AttachFn = void (*)(T* pObject, Handle h);
    using DetachFn = void (*)(T* pObject);

    CHandleMap(AttachFn attach, DetachFn detach) : m_attach(attach), m_detach(detach) {}

    void SetPermanent(Handle h, T* pObject)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_permanent[h] = pObject;
    }
    void RemoveHandle(Handle h)
    {
        T* pTemp = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_permanent.erase(h);
            // A temporary wrapper of the same handle on this thread would wrap a dead handle.
            auto t = m_temps.find(::GetCurrentThreadId());
            if (t != m_temps.end()) {
                auto it = t->second.find(h);
                if (it != t->second.end()) {
                    pTemp = it->second;
                    t->second.erase(it);
                }
            }
        }
        if (pTemp != nullptr) {
            m_detach(pTemp);
            delete pTemp;
        }
    }
    T* LookupPermanent(Handle h)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_permanent.find(h);
        return it == m_permanent.end() ? nullptr : it->second;
    }
    // The permanent object, else this thread's temporary one, made on first use.
    T* FromHandle(Handle h)
    {
        if (h == nullptr)
            return nullptr;
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_permanent.find(h);
        if (it != m_permanent.end())
            return it->second;
        Temporaries& temps = m_temps[::GetCurrentThreadId()];
        auto t = temps.find(h);
        if (t != temps.end())
            return t->second;
        T* p = new T;
        m_attach(p, h);
        temps[h] = p;
        return p;
    }
    // Deletes the calling thread's temporary wrappers (never their handles).
    void DeleteTemporaries()
    {
        Temporaries old;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto t = m_temps.find(::GetCurrentThreadId());
            if (t == m_temps.end())
                return;
            old.swap(t->second);
            m_temps.erase(t);
        }
        for (auto& kv : old) {
            m_detach(kv.second);
            delete kv.second;
        }
    }

private:
    using Temporaries = std::unordered_map<Handle, T*>;
    std::mutex m_mutex;
    std::unordered_map<Handle, T*> m_permanent;
    std::unordered_map<DWORD, Temporaries> m_temps;
    AttachFn m_attach;
    DetachFn m_detach;
};
