// Archive loading from arbitrary bytes: objects of a few serializable classes (with nested objects,
// back-references, strings and collections) must come back or end in a CArchiveException, never
// in a crash or a huge allocation.
//
// Object collections do not own their elements, so after a failed load the elements of a discarded
// collection are nobody's: that is the caller's business, not the archive's. Leak checking is off
// here for that reason; the archive's own freeing on failure is checked by the unit tests, which
// run under LeakSanitizer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include <afxcoll.h>

#include "byte_file_double.h"
#include "qelafx/archive.h"

namespace {

// Every loaded object, so each input can free exactly what was made, whoever refers to it.
std::set<CObject*>& Live()
{
    static std::set<CObject*> live;
    return live;
}

class CFzObject : public CObject {
public:
    CFzObject() { Live().insert(this); }
    ~CFzObject() override { Live().erase(this); }
};

} // namespace

class CFzPoint : public CFzObject {
    DECLARE_SERIAL(CFzPoint)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_x << m_y;
        else
            ar >> m_x >> m_y;
    }
    LONG m_x = 0, m_y = 0;
};
IMPLEMENT_SERIAL(CFzPoint, CObject, 1)

class CFzShape : public CFzObject {
    DECLARE_SERIAL(CFzShape)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_name << m_pA << m_pB << m_weight;
            return;
        }
        UINT schema = ar.GetObjectSchema();
        ar >> m_name;
        m_pA = ar.ReadObject(RUNTIME_CLASS(CFzPoint));
        m_pB = ar.ReadObject(NULL);
        if (schema >= 2)
            ar >> m_weight;
    }
    CString m_name;
    CObject* m_pA = nullptr;
    CObject* m_pB = nullptr;
    double m_weight = 0;
};
IMPLEMENT_SERIAL(CFzShape, CObject, VERSIONABLE_SCHEMA | 2)

class CFzGroup : public CFzObject {
    DECLARE_SERIAL(CFzGroup)
public:
    void Serialize(CArchive& ar) override
    {
        m_items.Serialize(ar);
        m_ids.Serialize(ar);
        m_tags.Serialize(ar);
        m_notes.Serialize(ar);
        m_raw.Serialize(ar);
        m_words.Serialize(ar);
        m_names.Serialize(ar);
        m_list.Serialize(ar);
        m_byWord.Serialize(ar);
        m_byName.Serialize(ar);
        if (ar.IsLoading())
            ar.ReadCount();
    }
    CObArray m_items;
    CDWordArray m_ids;
    CMapStringToString m_tags;
    CStringList m_notes;
    CByteArray m_raw;
    CWordArray m_words;
    CStringArray m_names;
    CObList m_list;
    CMapWordToOb m_byWord;
    CMapStringToOb m_byName;
};
IMPLEMENT_SERIAL(CFzGroup, CObject, 1)

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CByteFileDouble file(std::vector<BYTE>(data, data + size));
    try {
        CArchive ar(&file, CArchive::load, 512);
        for (int i = 0; i < 64; ++i)
            ar.ReadObject(NULL);
    } catch (CArchiveException* e) {
        e->Delete();
    } catch (CMemoryException* e) {
        e->Delete();
    }
    // Delete in a snapshot: destructors unregister themselves.
    std::vector<CObject*> made(Live().begin(), Live().end());
    for (CObject* p : made)
        delete p;
    if (!Live().empty())
        std::abort();
    return 0;
}
