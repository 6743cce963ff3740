// Helpers that store an object into memory and load it back from given bytes.
#pragma once

#include <afx.h>

#include <functional>
#include <string>
#include <vector>

namespace gridtest {

using Bytes = std::vector<unsigned char>;

inline Bytes Store(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    Bytes out(file.GetLength());
    file.SeekToBegin();
    if (!out.empty())
        file.Read(out.data(), (UINT)out.size());
    return out;
}

inline void Load(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    Bytes copy(bytes);
    CMemFile file(copy.empty() ? nullptr : copy.data(), (UINT)copy.size());
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// Little-endian building blocks for hand-written fixtures.
inline void Put16(Bytes& b, unsigned v) { b.push_back(v & 0xFF); b.push_back((v >> 8) & 0xFF); }
inline void Put32(Bytes& b, unsigned long v)
{
    for (int i = 0; i < 4; i++)
        b.push_back((v >> (8 * i)) & 0xFF);
}
inline void PutStr(Bytes& b, const std::string& s)
{
    b.push_back((unsigned char)s.size()); // short strings only
    b.insert(b.end(), s.begin(), s.end());
}

// Runs f and returns the archive exception's cause, or -1 when none was thrown.
inline int ArchiveCause(const std::function<void()>& f)
{
    try {
        f();
    } catch (CArchiveException* e) {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

// An object reference that introduces a class: new-class tag, schema, name.
inline void PutNewClass(Bytes& b, const std::string& name, unsigned schema = 0)
{
    Put16(b, 0xFFFF);
    Put16(b, schema);
    Put16(b, (unsigned)name.size());
    b.insert(b.end(), name.begin(), name.end());
}

} // namespace gridtest
