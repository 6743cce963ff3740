#include "CSessionFile.h"

#include "CReductionError.h"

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

#ifdef _WIN32
bool IsRegular(std::FILE* f) {
  struct _stat64 st;
  return _fstat64(_fileno(f), &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFREG;
}

std::FILE* OpenStream(const std::string& path, bool write, bool text, bool& irregular) {
  std::FILE* f = _fsopen(path.c_str(), write ? (text ? "w" : "wb") : "rb", _SH_DENYWR);
  if (f && !IsRegular(f)) {
    std::fclose(f);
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
  Discard();
  const bool write = mode != ReadBinary;
  const std::string& target = write ? TemporaryOf(path) : path;
  bool irregular = false;
  m_file = OpenStream(target, write, mode == CreateText, irregular);
  if (!m_file) {
    throw CReductionError((write ? "unable to create file " : "unable to open file ") + path +
                          (irregular ? ": not a regular file." : "."));
  }
  m_path = path;
  m_temporary = write ? target : std::string();
  // Large buffers: the record loops then cost no system call per record.
  m_buffer.reset(new char[kBufferSize]);
  std::setvbuf(m_file, m_buffer.get(), _IOFBF, kBufferSize);
}

void CSessionFile::Close() {
  if (!m_file) return;
  std::FILE* f = m_file;
  m_file = nullptr;
  const bool failed = std::fclose(f) != 0;
  if (m_temporary.empty()) {
    if (failed) throw CReductionError("unable to read file " + m_path + ".");
    return;
  }
  const std::string temporary = m_temporary;
  m_temporary.clear();
  if (failed || !Replace(temporary, m_path)) {
    std::remove(temporary.c_str());
    throw CReductionError("unable to write file " + m_path + ".");
  }
}

void CSessionFile::Discard() noexcept {
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
  if (!m_temporary.empty()) std::remove(m_temporary.c_str());
  m_temporary.clear();
}

std::int64_t CSessionFile::Length() {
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
  if (end < 0) throw CReductionError("unable to read file " + m_path + ".");
  return end;
}

std::size_t CSessionFile::Read(void* buffer, std::size_t n) {
  std::size_t got = std::fread(buffer, 1, n, m_file);
  if (got < n && std::ferror(m_file)) throw CReductionError("unable to read file " + m_path + ".");
  return got;
}

void CSessionFile::Write(const void* buffer, std::size_t n) {
  if (n && std::fwrite(buffer, 1, n, m_file) != n)
    throw CReductionError("unable to write file " + m_path + ".");
}

}  // namespace qel::reduction
