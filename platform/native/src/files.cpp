// Files and directories. Windows paths are mapped to Linux ones ('\' becomes '/', a drive prefix
// is dropped); share modes are not enforced (Linux has no mandatory sharing).
#include "objects.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

using namespace qelnative;

namespace {

// FILETIME counts in units of 100 ns.
constexpr int64_t kTicksPerSecond = 10000000;
// 369 years with 89 leap days make 134774 days of 86400 seconds.
constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;

std::string MapPath(LPCSTR path) {
    // A null path is replaced first, since building a std::string from null is undefined.
    std::string p(path ? path : "");
    std::replace(p.begin(), p.end(), '\\', '/');
    // Only the letter and colon go, so "C:x" becomes "x", relative to the one current directory;
    // there is none per drive.
    if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':')
        p.erase(0, 2);
    return p;
}

// Gives "/tmp" for "/tmp/x", "/" for "/x" and "." for "x". The result is never empty for a path
// directly below the root, which is why that case is separate.
std::string ParentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    // stat follows symbolic links, so a link to a folder counts as one; a path that cannot be
    // examined counts as no directory.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ENOENT means "file not found" when the folder exists, "path not found" otherwise.
DWORD ErrorFor(int error, const std::string& path) {
    // Callers pass errno by value because the stat inside IsDirectory may overwrite it.
    if (error == ENOENT && !IsDirectory(ParentOf(path)))
        return ERROR_PATH_NOT_FOUND;
    return ErrnoToWin32(error);
}

// Shifts the epoch, then scales to ticks: 1 s and 250 ns after 1970 becomes 116444736010000002,
// the last 50 ns being cut off.
FILETIME ToFileTime(const timespec& ts) {
    uint64_t ticks = uint64_t((int64_t(ts.tv_sec) + kSecondsFrom1601To1970) * kTicksPerSecond +
                              ts.tv_nsec / 100);
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return ft;
}

// Inverse of ToFileTime: 116444736010000002 ticks give tv_sec 1 and tv_nsec 200. Dates between
// 1601 and 1970 give a negative tv_sec with a tv_nsec that is still positive or zero, as timespec
// requires.
timespec FromFileTime(const FILETIME& ft) {
    int64_t ticks = int64_t((uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
    timespec ts;
    ts.tv_sec = static_cast<time_t>(ticks / kTicksPerSecond - kSecondsFrom1601To1970);
    ts.tv_nsec = static_cast<long>(ticks % kTicksPerSecond * 100);
    return ts;
}

// Only the owner's write bit decides read-only. A file with mode 0644 gives 0x20, a folder with
// mode 0555 gives 0x11.
DWORD AttributesOf(const struct stat& st) {
    DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (!(st.st_mode & S_IWUSR))
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes;
}

// Owns its descriptor and closes it when the last shared_ptr goes. A call that holds the result of
// LookupFile therefore keeps the descriptor open until it returns.
struct File : Object {
    int fd;
    explicit File(int descriptor) : fd(descriptor) {}
    ~File() override { ::close(fd); }
};

// A listing taken once by FindFirstFileA and then walked by FindNextFileA. The folder is kept
// because each name is examined only when its turn comes.
struct Find : Object {
    std::string folder;
    std::vector<std::string> names;
    // Index of the first name not yet tried; it also moves past names that had to be skipped.
    size_t next = 0;
};

// The callers below return their failure value on null without setting an error themselves, so the
// last error stays as the lookup left it.
std::shared_ptr<File> LookupFile(HANDLE handle) { return LookupAs<File>(handle); }

// Windows wildcards, case-insensitive: '*' any run, '?' one character; "x.*" also matches "x".
bool Matches(const char* pattern, const char* name) {
    for (;;) {
        if (*pattern == '\0')
            return *name == '\0';
        // Tries the rest of the pattern on every suffix of the name, the empty one included. For
        // "*.txt" and "a.txt" the suffix "a.txt" fails and ".txt" matches.
        if (*pattern == '*') {
            if (std::strcmp(pattern, "*") == 0)
                return true;
            for (const char* n = name;; ++n) {
                if (Matches(pattern + 1, n))
                    return true;
                if (*n == '\0')
                    return false;
            }
        }
        // Reached only after the star test, so "x*" has already accepted "x" by now. A '?' left
        // over fails, as it needs a character.
        if (*name == '\0')
            return std::strcmp(pattern, ".*") == 0;
        // The casts matter for bytes above 127: tolower is undefined for negative values other
        // than EOF.
        if (*pattern != '?' && std::tolower(static_cast<unsigned char>(*pattern)) !=
                                   std::tolower(static_cast<unsigned char>(*name)))
            return false;
        ++pattern;
        ++name;
    }
}

// Returns false, with data untouched, when the entry cannot be examined, for instance because it
// vanished after the listing or is a dangling link. Both callers then go on to the next name.
bool FillFindData(const std::string& folder, const std::string& name, LPWIN32_FIND_DATAA data) {
    struct stat st;
    std::string full = folder == "/" ? "/" + name : folder + "/" + name;
    if (stat(full.c_str(), &st) != 0)
        return false;
    // Also provides the final NUL of cFileName, since strncpy below may fill all 259 characters
    // without adding one.
    std::memset(data, 0, sizeof *data);
    data->dwFileAttributes = AttributesOf(st);
    data->ftCreationTime = ToFileTime(st.st_mtim); // Linux keeps no portable creation time
    data->ftLastAccessTime = ToFileTime(st.st_atim);
    data->ftLastWriteTime = ToFileTime(st.st_mtim);
    uint64_t size = S_ISDIR(st.st_mode) ? 0 : uint64_t(st.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    std::strncpy(data->cFileName, name.c_str(), MAX_PATH - 1);
    return true;
}

// The result has two meanings, as in Win32: the length without the NUL on success, or the size
// needed with the NUL when the buffer is too small, which is then left alone. "/tmp/" returns 5
// for a size of 6, but 6 for a size of 5. A result below size thus means success.
DWORD CopyOut(const std::string& text, DWORD size, LPSTR buffer) {
    if (text.size() + 1 > size)
        return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

} // namespace

HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD, LPSECURITY_ATTRIBUTES,
                          DWORD dwCreationDisposition, DWORD, HANDLE) {
    std::string path = MapPath(lpFileName);
    if (path.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Keeps the descriptor from passing to programs started with exec.
    int flags = O_CLOEXEC;
    bool read = dwDesiredAccess & GENERIC_READ, write = dwDesiredAccess & GENERIC_WRITE;
    // A request for neither right still opens for reading, since open needs some access mode.
    flags |= read && write ? O_RDWR : (write ? O_WRONLY : O_RDONLY);
    // Must be found out before open, which may create the file; it decides the last error reported
    // on success.
    bool existed = access(path.c_str(), F_OK) == 0;
    switch (dwCreationDisposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    // Without O_CREAT a missing file makes the open fail, as the name demands.
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
    }
    // Linux would open a folder for reading without complaint, so it is refused here.
    if (IsDirectory(path)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // The process's umask narrows these permissions further.
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : ErrorFor(errno, path));
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle = RegisterHandle(std::make_shared<File>(fd));
    bool reportsExisting = dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS;
    // Set on success too: callers of CREATE_ALWAYS and OPEN_ALWAYS learn from it whether the file
    // was already there.
    SetLastError(reportsExisting && existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nToRead, LPDWORD lpRead, void*) {
    auto file = LookupFile(hFile);
    // Cleared up front so that the early failure returns do not leave a stale count.
    if (lpRead)
        *lpRead = 0;
    if (!file)
        return FALSE;
    DWORD done = 0;
    // One read may deliver less than asked for, so it repeats until the request is filled or the
    // file ends. Reaching the end is no error: the call returns TRUE with a short count, possibly
    // 0.
    while (done < nToRead) {
        ssize_t n = ::read(file->fd, static_cast<char*>(lpBuffer) + done, nToRead - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // EBADF arises here when the file was opened for writing only.
            return FailWith(errno == EISDIR || errno == EBADF ? ERROR_ACCESS_DENIED : ErrnoToWin32(errno));
        }
        if (n == 0)
            break;
        done += static_cast<DWORD>(n);
    }
    if (lpRead)
        *lpRead = done;
    return TRUE;
}

BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nToWrite, LPDWORD lpWritten, void*) {
    auto file = LookupFile(hFile);
    if (lpWritten)
        *lpWritten = 0;
    if (!file)
        return FALSE;
    DWORD done = 0;
    while (done < nToWrite) {
        ssize_t n = ::write(file->fd, static_cast<const char*>(lpBuffer) + done, nToWrite - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Bytes written before the error are still reported, unlike in ReadFile, where the
            // count stays 0.
            if (lpWritten)
                *lpWritten = done;
            return FailWith(errno == EBADF ? ERROR_ACCESS_DENIED : ErrnoToWin32(errno));
        }
        done += static_cast<DWORD>(n);
    }
    if (lpWritten)
        *lpWritten = done;
    return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistance, PLONG lpDistanceHigh, DWORD dwMoveMethod) {
    auto file = LookupFile(hFile);
    if (!file)
        return INVALID_SET_FILE_POINTER;
    // With a high part, the low part is unsigned and the sign comes from the high one: high -1 and
    // low 0xFFFFFFF6 make -10. Without it, lDistance itself is signed.
    int64_t distance = lpDistanceHigh ? int64_t((uint64_t(uint32_t(*lpDistanceHigh)) << 32) | uint32_t(lDistance))
                                      : int64_t(lDistance);
    // An unknown method falls through to SEEK_END here, but is rejected before whence is used.
    int whence = dwMoveMethod == FILE_BEGIN ? SEEK_SET : dwMoveMethod == FILE_CURRENT ? SEEK_CUR : SEEK_END;
    if (dwMoveMethod > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // The base is read without moving: a refused seek leaves the pointer where it was.
    off_t base = 0;
    if (whence == SEEK_CUR) {
        base = lseek(file->fd, 0, SEEK_CUR);
    } else if (whence == SEEK_END) {
        struct stat st;
        base = fstat(file->fd, &st) == 0 ? st.st_size : off_t(-1);
    }
    if (base < 0) {
        SetLastError(ErrnoToWin32(errno));
        return INVALID_SET_FILE_POINTER;
    }
    if (base + distance < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    if (!lpDistanceHigh && base + distance > off_t(0xFFFFFFFFu)) {
        // As Windows does: a position that a DWORD cannot carry needs the high part; the call
        // fails and the pointer stays where it was.
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // base already includes the starting point, so the seek is absolute whatever the method was.
    off_t at = lseek(file->fd, base + distance, SEEK_SET);
    if (at < 0) {
        SetLastError(ErrnoToWin32(errno));
        return INVALID_SET_FILE_POINTER;
    }
    if (lpDistanceHigh)
        *lpDistanceHigh = static_cast<LONG>(uint64_t(at) >> 32);
    // A low half of 0xFFFFFFFF is a valid position that equals INVALID_SET_FILE_POINTER; only the
    // cleared last error tells the two apart.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(uint64_t(at) & 0xFFFFFFFFu);
}

DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
    auto file = LookupFile(hFile);
    struct stat st;
    if (!file || fstat(file->fd, &st) != 0) {
        if (file)
            SetLastError(ErrnoToWin32(errno));
        return INVALID_FILE_SIZE;
    }
    if (lpFileSizeHigh)
        *lpFileSizeHigh = static_cast<DWORD>(uint64_t(st.st_size) >> 32);
    // As in SetFilePointer, a low half equal to INVALID_FILE_SIZE is a failure only if the last
    // error is set.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(uint64_t(st.st_size) & 0xFFFFFFFFu);
}

BOOL WINAPI SetEndOfFile(HANDLE hFile) {
    auto file = LookupFile(hFile);
    if (!file)
        return FALSE;
    // The current pointer becomes the file's length. If it lies beyond the end, the file grows and
    // the gap reads as zeros.
    off_t at = lseek(file->fd, 0, SEEK_CUR);
    // ftruncate answers EINVAL or EBADF for a descriptor not open for writing, hence the access
    // error.
    if (at < 0 || ftruncate(file->fd, at) != 0)
        return FailWith(errno == EINVAL || errno == EBADF ? ERROR_ACCESS_DENIED : ErrnoToWin32(errno));
    return TRUE;
}

BOOL WINAPI FlushFileBuffers(HANDLE hFile) {
    auto file = LookupFile(hFile);
    if (!file)
        return FALSE;
    // fsync gives EINVAL for objects that cannot be synchronised, such as some special files; that
    // counts as success.
    if (fsync(file->fd) != 0 && errno != EINVAL)
        return FailWith(ErrnoToWin32(errno));
    return TRUE;
}

BOOL WINAPI GetFileTime(HANDLE hFile, LPFILETIME lpCreation, LPFILETIME lpAccess, LPFILETIME lpWrite) {
    auto file = LookupFile(hFile);
    struct stat st;
    if (!file)
        return FALSE;
    if (fstat(file->fd, &st) != 0)
        return FailWith(ErrnoToWin32(errno));
    // The modification time stands in for creation, in line with FillFindData.
    if (lpCreation)
        *lpCreation = ToFileTime(st.st_mtim);
    if (lpAccess)
        *lpAccess = ToFileTime(st.st_atim);
    if (lpWrite)
        *lpWrite = ToFileTime(st.st_mtim);
    return TRUE;
}

// The creation time is accepted but ignored, so a later GetFileTime returns the write time in its
// place.
BOOL WINAPI SetFileTime(HANDLE hFile, const FILETIME*, const FILETIME* lpAccess, const FILETIME* lpWrite) {
    auto file = LookupFile(hFile);
    if (!file)
        return FALSE;
    timespec times[2];
    // UTIME_OMIT leaves that time unchanged, so a null argument does not reset it. futimens
    // expects access time first, modification time second.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_nsec = UTIME_OMIT;
    if (lpAccess)
        times[0] = FromFileTime(*lpAccess);
    if (lpWrite)
        times[1] = FromFileTime(*lpWrite);
    if (futimens(file->fd, times) != 0)
        return FailWith(ErrnoToWin32(errno));
    return TRUE;
}

BOOL WINAPI DeleteFileA(LPCSTR lpFileName) {
    std::string path = MapPath(lpFileName);
    if (IsDirectory(path))
        return FailWith(ERROR_ACCESS_DENIED);
    if (unlink(path.c_str()) != 0)
        return FailWith(ErrorFor(errno, path));
    return TRUE;
}

BOOL WINAPI MoveFileA(LPCSTR lpExisting, LPCSTR lpNew) {
    std::string from = MapPath(lpExisting), to = MapPath(lpNew);
    if (access(from.c_str(), F_OK) != 0)
        return FailWith(ErrorFor(errno, from));
    // rename would silently replace an existing file, whereas MoveFile has to fail, so the target
    // is checked first.
    if (access(to.c_str(), F_OK) == 0)
        return FailWith(ERROR_ALREADY_EXISTS);
    // The source was just found, so ENOENT now points to a missing target folder.
    if (rename(from.c_str(), to.c_str()) != 0)
        return FailWith(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrnoToWin32(errno));
    return TRUE;
}

BOOL WINAPI CopyFileA(LPCSTR lpExisting, LPCSTR lpNew, BOOL bFailIfExists) {
    HANDLE in = CreateFileA(lpExisting, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (in == INVALID_HANDLE_VALUE)
        return FALSE;
    HANDLE out = CreateFileA(lpNew, GENERIC_WRITE, 0, nullptr, bFailIfExists ? CREATE_NEW : CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        // Saved before CloseHandle, which may change the last error.
        DWORD error = GetLastError();
        CloseHandle(in);
        return FailWith(error);
    }
    char buffer[65536];
    DWORD n = 0;
    BOOL ok = TRUE;
    // n first carries the count read, then serves as the count written; the next ReadFile sets it
    // afresh. The loop ends on a failed call or on a read of 0 bytes at the end of the file.
    while (ok && (ok = ReadFile(in, buffer, sizeof buffer, &n, nullptr)) && n > 0)
        ok = WriteFile(out, buffer, n, &n, nullptr);
    DWORD error = GetLastError();
    CloseHandle(in);
    CloseHandle(out);
    return ok ? TRUE : FailWith(error);
}

BOOL WINAPI CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES) {
    std::string path = MapPath(lpPathName);
    // mkdir makes a single level, so ENOENT means that a parent folder is missing.
    if (mkdir(path.c_str(), 0777) != 0)
        return FailWith(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrnoToWin32(errno));
    return TRUE;
}

BOOL WINAPI RemoveDirectoryA(LPCSTR lpPathName) {
    std::string path = MapPath(lpPathName);
    // rmdir removes empty folders only.
    if (rmdir(path.c_str()) != 0)
        return FailWith(ErrorFor(errno, path));
    return TRUE;
}

DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName) {
    std::string path = MapPath(lpFileName);
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        SetLastError(ErrorFor(errno, path));
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOf(st);
}

BOOL WINAPI SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes) {
    std::string path = MapPath(lpFileName);
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return FailWith(ErrorFor(errno, path));
    mode_t mode = st.st_mode & 07777;
    // Only the read-only attribute has an effect. Setting it removes write permission for
    // everyone, clearing it gives it back to the owner alone: 0664 becomes 0444, then 0644.
    mode = (dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? mode & ~mode_t(0222) : mode | S_IWUSR;
    if (chmod(path.c_str(), mode) != 0)
        return FailWith(ErrnoToWin32(errno));
    return TRUE;
}

HANDLE WINAPI FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
    std::string path = MapPath(lpFileName);
    auto slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    std::string pattern = slash == std::string::npos ? path : path.substr(slash + 1);
    if (pattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto find = std::make_shared<Find>();
    find->folder = folder;
    // All matching names are collected now, so files created later do not appear in this search.
    // readdir also returns "." and "..", which "*" matches.
    while (dirent* entry = readdir(dir)) {
        if (Matches(pattern.c_str(), entry->d_name))
            find->names.push_back(entry->d_name);
    }
    closedir(dir);
    std::sort(find->names.begin(), find->names.end()); // NTFS lists in name order
    // The handle is registered only once an entry could be filled in, so a search without results
    // leaves nothing to close.
    while (find->next < find->names.size()) {
        if (FillFindData(folder, find->names[find->next++], lpFindFileData))
            return RegisterHandle(find);
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
}

BOOL WINAPI FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
    auto find = LookupAs<Find>(hFindFile);
    if (!find)
        return FALSE;
    while (find->next < find->names.size()) {
        if (FillFindData(find->folder, find->names[find->next++], lpFindFileData))
            return TRUE;
    }
    // The handle stays valid after the last entry; the caller still has to pass it to FindClose.
    return FailWith(ERROR_NO_MORE_FILES);
}

BOOL WINAPI FindClose(HANDLE hFindFile) {
    // Checks the kind of handle first, so that a file or event handle passed by mistake is not
    // closed.
    if (!LookupAs<Find>(hFindFile))
        return FALSE;
    return CloseHandle(hFindFile);
}

// Works on the text alone and does not check that the path exists. The result uses '/' and has no
// drive.
DWORD WINAPI GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart) {
    std::string path = MapPath(lpFileName);
    if (path.empty()) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    if (path[0] != '/') {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd)) {
            SetLastError(ErrnoToWin32(errno));
            return 0;
        }
        path = std::string(cwd) + "/" + path;
    }
    // Fold "." and ".." textually, as Windows does.
    std::vector<std::string> parts;
    // Starts behind the leading slash. "/a/./b/../c" yields a, then b, which ".." removes again,
    // then c, giving "/a/c".
    size_t start = 1;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "..") {
            // At the root, ".." has nothing to remove and is ignored.
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string full;
    for (auto& part : parts)
        full += "/" + part;
    // Keeps a trailing slash the caller gave, and turns an empty list of parts into "/".
    if (full.empty() || (path.back() == '/' && full != "/"))
        full += "/";
    DWORD result = CopyOut(full, nBufferLength, lpBuffer);
    // Only when CopyOut has filled the buffer can the file part point into it. A path ending in a
    // slash has none and yields null.
    if (result < nBufferLength && lpFilePart) {
        char* last = std::strrchr(lpBuffer, '/');
        *lpFilePart = last && last[1] ? last + 1 : nullptr;
    }
    return result;
}

DWORD WINAPI GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) {
        SetLastError(ErrnoToWin32(errno));
        return 0;
    }
    return CopyOut(cwd, nBufferLength, lpBuffer);
}

BOOL WINAPI SetCurrentDirectoryA(LPCSTR lpPathName) {
    std::string path = MapPath(lpPathName);
    // The current directory belongs to the whole process, so this changes how relative paths
    // resolve in every thread.
    if (chdir(path.c_str()) != 0)
        return FailWith(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ErrnoToWin32(errno));
    return TRUE;
}

DWORD WINAPI GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer) {
    const char* tmp = getenv("TMPDIR");
    std::string path = tmp && *tmp ? tmp : "/tmp";
    // Callers append a file name directly, so "/var/tmp" becomes "/var/tmp/".
    if (path.back() != '/')
        path += '/';
    return CopyOut(path, nBufferLength, lpBuffer);
}

// The module handle is ignored; the answer is the path of the running executable.
DWORD WINAPI GetModuleFileNameA(HMODULE, LPSTR lpFilename, DWORD nSize) {
    char path[PATH_MAX];
    // readlink adds no NUL, so one byte is held back for it.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n < 0) {
        SetLastError(ErrnoToWin32(errno));
        return 0;
    }
    path[n] = '\0';
    // Must precede the length calculation, where nSize - 1 would wrap to a huge value for 0.
    if (nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // A path of 10 characters with nSize 8 gives 7 characters and a NUL, and the call returns 8.
    DWORD length = static_cast<DWORD>(std::min<size_t>(size_t(n), nSize - 1));
    std::memcpy(lpFilename, path, length);
    lpFilename[length] = '\0';
    if (size_t(n) >= nSize) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize; // truncated, as on Windows
    }
    SetLastError(ERROR_SUCCESS);
    return length;
}
