#include "CSessionFile.h"

#include "CReductionError.h"

#ifdef _WIN32
#include <share.h>
#endif
#include <sys/stat.h>

namespace qel::reduction {

CSessionFile::~CSessionFile() {
  if (m_file) std::fclose(m_file);
}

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
  Close();
  const char* how = mode == ReadBinary ? "rb" : mode == CreateBinary ? "wb" : "w";
#ifdef _WIN32
  m_file = _fsopen(path.c_str(), how, _SH_DENYWR);
#else
  m_file = std::fopen(path.c_str(), how);
#endif
  if (!m_file) {
    throw CReductionError((mode == ReadBinary ? "unable to open file " : "unable to create file ") +
                          path + ".");
  }
  m_path = path;
  // Large buffers: the record loops then cost no system call per record.
  m_buffer.reset(new char[kBufferSize]);
  std::setvbuf(m_file, m_buffer.get(), _IOFBF, kBufferSize);
}

void CSessionFile::Close() {
  if (!m_file) return;
  std::FILE* f = m_file;
  m_file = nullptr;
  if (std::fclose(f) != 0) throw CReductionError("unable to write file " + m_path + ".");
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
