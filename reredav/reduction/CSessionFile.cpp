/*
 * Opens, reads and writes one file at a time through the C runtime's stream, turning each failure
 * into a CReductionError that names the file and the cause. Open() sends a created file to its
 * temporary name; Close() flushes it and moves it over the final name, and Discard() drops
 * whatever was not closed. ClearError() and Reason() work as a pair around a call, so nothing that
 * may set the error codes belongs between the failure and Reason().
 */
#include "CSessionFile.h"

#include "CReductionError.h"

#include <afx.h>

#include <cerrno>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#include <share.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif
#include <sys/stat.h>

namespace qel::reduction {

namespace {

// Cleared before each file call, so that the reason read after a failure is that call's.
void ClearError() {
  errno = 0;
#ifdef _WIN32
  _doserrno = 0;
  ::SetLastError(0);
#endif
}

// The system's reason for the file call that just failed, in the user's words. Windows tells
// a sharing violation from a denied access only in its own error code, which the C runtime
// keeps beside errno.
std::string Reason() {
  int cause = CFileException::ErrnoToException(errno);
#ifdef _WIN32
  // The system's own code wins when the C runtime recorded one. MoveFileExA bypasses the runtime
  // and leaves errno at 0, so a failed Replace() is explained by GetLastError().
  if (_doserrno != 0) {
    cause = CFileException::OsErrorToException(static_cast<LONG>(_doserrno));
  } else if (errno == 0 && ::GetLastError() != 0) {
    cause = CFileException::OsErrorToException(static_cast<LONG>(::GetLastError()));
  }
#endif
  static const struct {
    int cause;
    const char* text;
  } kReasons[] = {
      {CFileException::diskFull, "the disk is full"},
      {CFileException::accessDenied, "access is denied"},
      {CFileException::sharingViolation, "another program has the file open (sharing violation)"},
      {CFileException::lockViolation, "another program has locked the file"},
      {CFileException::fileNotFound, "the file was not found"},
      {CFileException::badPath, "the path was not found"},
      {CFileException::tooManyOpenFiles, "too many files are open"},
      {CFileException::directoryFull, "the directory is full"},
      {CFileException::hardIO, "the device reported an I/O error"},
  };
  for (const auto& r : kReasons)
    if (r.cause == cause) return r.text;
  return "system error " + std::to_string(errno);
}

#ifdef _WIN32
bool IsRegular(std::FILE* f) {
  struct _stat64 st;
  return _fstat64(_fileno(f), &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFREG;
}

std::FILE* OpenStream(const std::string& path, bool write, bool text, bool& irregular) {
  // Other programs may still read the file while it is open. Text mode writes each newline as CR
  // LF here; the other branch has no such difference and ignores the argument.
  std::FILE* f = _fsopen(path.c_str(), write ? (text ? "w" : "wb") : "rb", _SH_DENYWR);
  if (f && !IsRegular(f)) {
    std::fclose(f);
    // Makes Open() report "not a regular file" instead of asking Reason(), since no system call
    // need have failed.
    irregular = true;
    return nullptr;
  }
  return f;
}

bool Replace(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}
#else
// Opened without blocking, so that a FIFO is refused rather than waited on.
std::FILE* OpenStream(const std::string& path, bool write, bool, bool& irregular) {
  // O_TRUNC empties a temporary file left behind by an earlier run that was cut short.
  int fd = ::open(path.c_str(), (write ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY) | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    irregular = true;
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, write ? "wb" : "rb");
  if (!f) ::close(fd);
  return f;
}

bool Replace(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }
#endif

}  // namespace

CSessionFile::~CSessionFile() { Discard(); }

// Only directories are ruled out, so a FIFO or device exists here and is refused later by Open().
bool CSessionFile::Exists(const std::string& path) {
#ifdef _WIN32
  struct _stat64 st;
  return _stat64(path.c_str(), &st) == 0 && (st.st_mode & _S_IFDIR) == 0;
#else
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
#endif
}

void CSessionFile::Open(const std::string& path, Mode mode) {
  // A file still open is dropped first, and if it was being written its temporary goes too. The
  // old buffer is therefore no longer in use when it is replaced below.
  Discard();
  const bool write = mode != ReadBinary;
  const std::string& target = write ? TemporaryOf(path) : path;
  bool irregular = false;
  ClearError();
  m_file = OpenStream(target, write, mode == CreateText, irregular);
  if (!m_file) {
    throw CReductionError((write ? "unable to create file " : "unable to open file ") + path + ": " +
                          (irregular ? "not a regular file." : Reason() + "."));
  }
  m_path = path;
  m_temporary = write ? target : std::string();
  // Large buffers: the record loops then cost no system call per record.
  m_buffer.reset(new char[kBufferSize]);
  // Must come before the first read or write on the stream.
  std::setvbuf(m_file, m_buffer.get(), _IOFBF, kBufferSize);
}

void CSessionFile::Close() {
  if (!m_file) return;
  std::FILE* f = m_file;
  // Cleared before anything can throw, so that the destructor does not close the stream a second
  // time.
  m_file = nullptr;
  ClearError();
  // The last buffered bytes are written here, so a full disk may show only now.
  const bool failed = std::fclose(f) != 0;
  if (m_temporary.empty()) {
    if (failed) throw CReductionError("unable to read file " + m_path + ": " + Reason() + ".");
    return;
  }
  const std::string temporary = m_temporary;
  m_temporary.clear();
  if (!failed) ClearError();
  if (failed || !Replace(temporary, m_path)) {
    // Taken before the removal, which may overwrite the error codes.
    const std::string reason = Reason();
    std::remove(temporary.c_str());
    throw CReductionError("unable to write file " + m_path + ": " + reason + ".");
  }
}

// Closes before removing, because Windows does not delete a file the runtime still holds open.
// Repeated calls do nothing.
void CSessionFile::Discard() noexcept {
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
  if (!m_temporary.empty()) std::remove(m_temporary.c_str());
  m_temporary.clear();
}

// Needs an open file. The position is put back, so reading goes on where it was.
std::int64_t CSessionFile::Length() {
  ClearError();
#ifdef _WIN32
  std::int64_t here = _ftelli64(m_file);
  _fseeki64(m_file, 0, SEEK_END);
  std::int64_t end = _ftelli64(m_file);
  _fseeki64(m_file, here, SEEK_SET);
#else
  off_t here = ftello(m_file);
  fseeko(m_file, 0, SEEK_END);
  off_t end = ftello(m_file);
  fseeko(m_file, here, SEEK_SET);
#endif
  if (end < 0) throw CReductionError("unable to read file " + m_path + ": " + Reason() + ".");
  return end;
}

std::size_t CSessionFile::Read(void* buffer, std::size_t n) {
  ClearError();
  std::size_t got = std::fread(buffer, 1, n, m_file);
  if (got < n && std::ferror(m_file)) throw CReductionError("unable to read file " + m_path + ": " + Reason() + ".");
  return got;
}

void CSessionFile::Write(const void* buffer, std::size_t n) {
  ClearError();
  if (n && std::fwrite(buffer, 1, n, m_file) != n)
    throw CReductionError("unable to write file " + m_path + ": " + Reason() + ".");
}

}  // namespace qel::reduction
