// Helpers of the capture tests: a scratch directory, result lines for the writers, and
// little-endian reads of a file's bytes written from the record layouts, not from the writers.
#pragma once

#include <afx.h>

#include "CSessionWriter.h"
#include "reduction/SessionRecords.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace captest {

// An RFC result line for the session writers: the named fields' texts, "-1" for any other.
inline FieldSource Line(std::map<std::string, std::string> values)
{
    return [values](const char* name) -> CString {
        auto it = values.find(name);
        return it == values.end() ? CString("-1") : CString(it->second.c_str());
    };
}

// Polls done every 10 ms for up to ms milliseconds; true as soon as it holds.
inline bool WaitFor(const std::function<bool()>& done, DWORD ms = 5000)
{
    for (DWORD waited = 0; waited < ms; waited += 10) {
        if (done())
            return true;
        ::Sleep(10);
    }
    return done();
}

// The scratch directories a test program made, removed with everything in them when it ends.
class ScratchDirs {
public:
    static void Add(const std::string& dir) { Instance().dirs_.push_back(dir); }
    ~ScratchDirs()
    {
        for (std::string dir : dirs_) {
#ifndef _WIN32
            // The tests name paths the Windows way; the native stand-in reads '\\' as '/'.
            for (char& c : dir)
                if (c == '\\')
                    c = '/';
#endif
            std::error_code ec;
            std::filesystem::remove_all(std::filesystem::path(dir), ec);
        }
    }

private:
    static ScratchDirs& Instance()
    {
        static ScratchDirs dirs;
        return dirs;
    }
    std::vector<std::string> dirs_;
};

inline std::string ScratchDir(const std::string& name)
{
    char base[MAX_PATH + 1];
    DWORD n = ::GetTempPath(sizeof base, base);
    std::string dir = std::string(base, n);
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/')
        dir += '\\';
    dir += "qelcap-" + name + "-" + std::to_string(static_cast<unsigned long>(::GetTickCount())) +
           "-" + std::to_string(std::rand()) + "\\";
    ::CreateDirectory(dir.c_str(), NULL);
    ScratchDirs::Add(dir);
    return dir;
}

inline std::vector<unsigned char> ReadAll(const std::string& path)
{
    std::vector<unsigned char> bytes;
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone))
        return bytes;
    bytes.resize(static_cast<std::size_t>(file.GetLength()));
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

inline bool Exists(const std::string& path)
{
    return ::GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline std::int64_t Le(const std::vector<unsigned char>& b, std::size_t off, std::size_t width)
{
    std::uint64_t u = 0;
    for (std::size_t i = 0; i < width; ++i)
        u |= static_cast<std::uint64_t>(b.at(off + i)) << (8 * i);
    if (width < 8 && (u >> (8 * width - 1)) & 1)
        u |= ~std::uint64_t(0) << (8 * width);
    return static_cast<std::int64_t>(u);
}

inline std::string Raw(const std::vector<unsigned char>& b, std::size_t off, std::size_t width)
{
    return std::string(reinterpret_cast<const char*>(b.data()) + off, width);
}

inline std::string Text(const std::vector<unsigned char>& b, std::size_t off, std::size_t width)
{
    std::string s = Raw(b, off, width);
    return s.substr(0, s.find('\0'));
}

inline bool AllZero(const std::vector<unsigned char>& b, std::size_t off, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
        if (b.at(off + i) != 0)
            return false;
    return true;
}

// The RFC call time-out (QEL_RFC_TIMEOUT_MS) for the connections opened while it lives; "" the
// default.
class ScopedRfcTimeOut {
public:
    explicit ScopedRfcTimeOut(const char* ms) { Set(ms); }
    ~ScopedRfcTimeOut() { Set(""); }
    ScopedRfcTimeOut(const ScopedRfcTimeOut&) = delete;
    ScopedRfcTimeOut& operator=(const ScopedRfcTimeOut&) = delete;

private:
    static void Set(const char* ms)
    {
#ifdef _WIN32
        _putenv_s("QEL_RFC_TIMEOUT_MS", ms);
#else
        if (*ms)
            setenv("QEL_RFC_TIMEOUT_MS", ms, 1);
        else
            unsetenv("QEL_RFC_TIMEOUT_MS");
#endif
    }
};

// Where host.col's record of each host disagrees with the host's files in dir: its counts of
// .cpu and .mem records against the whole records on disk, and the two files against each other
// (one line per disagreement; empty when they agree).
inline std::string HostRecordsAgainstFiles(const std::string& dir)
{
    namespace host = qel::reduction::tagHOST_CTL;
    std::string wrong;
    const std::vector<unsigned char> records = ReadAll(dir + "host.col");
    for (std::size_t at = 0; at + host::size <= records.size(); at += host::size) {
        const std::string name = Text(records, at + host::hostName.offset, host::hostName.width);
        const struct {
            const char* extension;
            std::size_t size;
            const qel::reduction::Field& count;
        } files[] = {{".cpu", qel::capture::tagCPU_SAMPLE.size, host::cpuRecords},
                     {".mem", qel::capture::tagMEM_SAMPLE.size, host::memRecords}};
        std::int64_t onDisk[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            const std::size_t bytes = ReadAll(dir + name + files[i].extension).size();
            onDisk[i] = static_cast<std::int64_t>(bytes / files[i].size);
            const std::int64_t counted = Le(records, at + files[i].count.offset, 4);
            if (bytes % files[i].size != 0 || counted != onDisk[i])
                wrong += name + files[i].extension + ": " + std::to_string(bytes) + " bytes, host.col counts " +
                         std::to_string(counted) + "\n";
        }
        if (onDisk[0] != onDisk[1])
            wrong += name + ": " + std::to_string(onDisk[0]) + " cpu and " + std::to_string(onDisk[1]) +
                     " memory samples\n";
    }
    return wrong;
}

}  // namespace captest
