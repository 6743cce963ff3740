// Handle maps: which C++ object wraps which Win32 handle. Permanent entries (objects that own or
// were attached to a handle) are process-wide behind one lock, so a window created on one thread
// can be found from another. Temporary wrappers made by FromHandle belong to the thread that asked
// and are deleted at that thread's idle time or end.
#pragma once

#include <mutex>
#include <unordered_map>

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
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_permanent.erase(h);
        }
        // A temporary wrapper of the same handle on this thread would now wrap a dead handle.
        Temporaries& temps = ThreadTemps();
        auto it = temps.find(h);
        if (it != temps.end()) {
            T* p = it->second;
            temps.erase(it);
            m_detach(p);
            delete p;
        }
    }
    T* LookupPermanent(Handle h)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_permanent.find(h);
        return it == m_permanent.end() ? nullptr : it->second;
    }
    T* LookupTemporary(Handle h)
    {
        Temporaries& temps = ThreadTemps();
        auto it = temps.find(h);
        return it == temps.end() ? nullptr : it->second;
    }
    // The permanent object, else this thread's temporary one, made on first use.
    T* FromHandle(Handle h)
    {
        if (h == nullptr)
            return nullptr;
        if (T* p = LookupPermanent(h))
            return p;
        Temporaries& temps = ThreadTemps();
        auto it = temps.find(h);
        if (it != temps.end())
            return it->second;
        T* p = new T;
        m_attach(p, h);
        temps[h] = p;
        return p;
    }
    void DeleteTemporaries()
    {
        Temporaries& temps = ThreadTemps();
        Temporaries old;
        old.swap(temps);
        for (auto& kv : old) {
            m_detach(kv.second); // a temporary never destroys its handle
            delete kv.second;
        }
    }

private:
    using Temporaries = std::unordered_map<Handle, T*>;
    struct ThreadTemporaries {
        Temporaries map;
        CHandleMap* owner = nullptr;
        ~ThreadTemporaries()
        {
            if (owner != nullptr)
                owner->DropThreadTemps(map);
        }
    };
    void DropThreadTemps(Temporaries& temps)
    {
        for (auto& kv : temps) {
            m_detach(kv.second);
            delete kv.second;
        }
        temps.clear();
    }
    Temporaries& ThreadTemps()
    {
        // One set per thread and map; the maps themselves live for the whole process.
        thread_local std::unordered_map<CHandleMap*, ThreadTemporaries> perThread;
        ThreadTemporaries& t = perThread[this];
        t.owner = this;
        return t.map;
    }

    std::mutex m_mutex;
    std::unordered_map<Handle, T*> m_permanent;
    AttachFn m_attach;
    DetachFn m_detach;
};
