// One open file of a session directory (RAII over the C runtime's stream). Opens deny other
// writers on Windows. Failures throw CReductionError with the file's name in the text.
// Only regular files are read: a FIFO or a device would block or never end. A created file is
// written under a temporary name and takes its own name in Close(), so that a run cut short
// never leaves a truncated output behind; one destroyed without Close() is removed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace qel::reduction {

class CSessionFile {
 public:
  enum Mode { ReadBinary, CreateBinary, CreateText };

  CSessionFile() = default;
  CSessionFile(const std::string& path, Mode mode) { Open(path, mode); }
  ~CSessionFile();
  CSessionFile(const CSessionFile&) = delete;
  CSessionFile& operator=(const CSessionFile&) = delete;

  static bool Exists(const std::string& path);
  // The name a created file is written under until Close().
  static std::string TemporaryOf(const std::string& path) { return path + ".tmp"; }

  void Open(const std::string& path, Mode mode);
  // Flushes and closes; a created file then replaces any file of its name.
  void Close();
  bool IsOpen() const { return m_file != nullptr; }
  const std::string& Path() const { return m_path; }

  // Size of the open file in bytes.
  std::int64_t Length();
  // Reads up to n bytes; returns the number read. A read error (not the end of the file) throws.
  std::size_t Read(void* buffer, std::size_t n);
  // Writes n bytes or throws.
  void Write(const void* buffer, std::size_t n);
  void Write(const std::string& text) { Write(text.data(), text.size()); }

 private:
  void Discard() noexcept;

  static constexpr std::size_t kBufferSize = 1 << 16;
  std::unique_ptr<char[]> m_buffer;  // the stream's buffer; the stream is always closed first
  std::FILE* m_file = nullptr;
  std::string m_path;
  std::string m_temporary;  // the name being written; empty when reading
};

}  // namespace qel::reduction
