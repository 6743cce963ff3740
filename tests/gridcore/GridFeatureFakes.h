// Recording stand-ins for the installed grid features, and a guard that installs one into the
// process record for the length of a test.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "CGXAbstractGridDocSerializeImp.h"
#include "CGXAbstractGridParamCopyOperatorImp.h"
#include "CGXAbstractGridProfileImp.h"
#include "CGXGridGlobals.h"

namespace gridtest {

// Puts a replacement pointer into a slot for the guard's lifetime and restores the old one at
// scope end. The fakes do none of the real archive, copy or profile work: the overrides that
// record append the kind and object address to the fake's own CallLog, for comparison with strings
// from CallLog::Of. The guard owns neither pointer, so a fake must outlive its guard, and guards
// on one slot must end in reverse order.
template <class T>
class Installed {
public:
    Installed(T*& slot, T* p) : m_slot(slot), m_old(slot) { slot = p; }
    ~Installed() { m_slot = m_old; }
    // A copied guard would restore the slot a second time, perhaps over a pointer installed since.
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

private:
    // Refers to the slot itself, so the slot must outlive the guard.
    T*& m_slot;
    T* m_old;
};

// Records "<kind>:<object address>" per call.
struct CallLog {
    std::vector<std::string> calls;
    void Add(const char* kind, const void* p)
    {
        char buf[64];
        snprintf(buf, sizeof buf, "%s:%p", kind, p);
        calls.push_back(buf);
    }
    // Formats as Add does, so expected strings match however the runtime prints %p.
    static std::string Of(const char* kind, const void* p)
    {
        char buf[64];
        snprintf(buf, sizeof buf, "%s:%p", kind, p);
        return buf;
    }
};

class FakeDocSerialize : public CGXAbstractGridDocSerializeImp {
public:
    CallLog log;
    void SerializeStylesMap(CGXStylesMap* p, CArchive&) override { log.Add("stylesmap", p); }
    void SerializeData(CGXData* p, CArchive&) override { log.Add("data", p); }
    void SerializeStylePtrArrayPtrArray(CGXStylePtrArrayPtrArray* p, CArchive&) override { log.Add("cellarrays", p); }
    void SerializeStylePtrArray(CGXStylePtrArray* p, CArchive&) override { log.Add("stylearray", p); }
    void SerializeProperties(CGXProperties* p, CArchive&) override { log.Add("properties", p); }
    void SerializeParam(CGXGridParam* p, CArchive&) override { log.Add("param", p); }
};

class FakeParamCopy : public CGXAbstractGridParamCopyOperatorImp {
public:
    CallLog log;
    // Leaves two entries per call, destination first, so the direction of the copy can be checked
    // too.
    void CopyParam(CGXGridParam& dst, const CGXGridParam& src) override { log.Add("param", &dst), log.Add("from", &src); }
    void CopyStylesMap(CGXStylesMap& dst, const CGXStylesMap& src) override { log.Add("stylesmap", &dst), log.Add("from", &src); }
    void CopyProperties(CGXProperties& dst, const CGXProperties& src) override { log.Add("properties", &dst), log.Add("from", &src); }
};

class FakeProfile : public CGXAbstractGridProfileImp {
public:
    CallLog log;
    void WriteFontProfile(const CGXFont&, LPCTSTR, LPCTSTR) override {}
    void WriteStyleProfile(const CGXStyle&, LPCTSTR, const CGXStylesMap*) override {}
    // The font and style calls leave no log entry, and these reads report failure.
    BOOL ReadStyleProfile(CGXStyle&, LPCTSTR, const CGXStylesMap*) override { return FALSE; }
    BOOL ReadFontProfile(CGXFont&, LPCTSTR, LPCTSTR) override { return FALSE; }
    void WriteStylesMapProfile(const CGXStylesMap& m) override { log.Add("write-stylesmap", &m); }
    // Reports success without touching m, so the caller goes on with the contents m already had.
    BOOL ReadStylesMapProfile(CGXStylesMap& m) override { log.Add("read-stylesmap", &m); return TRUE; }
    void WritePropertiesProfile(const CGXProperties& p) override { log.Add("write-properties", &p); }
    BOOL ReadPropertiesProfile(CGXProperties& p) override { log.Add("read-properties", &p); return TRUE; }
};

} // namespace gridtest
