// The zip path under fuzzing: arbitrary bytes as a path for the name rules, and as file content
// packed by CZipFile, read back field by field and exploded.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <strings.h>

#include "CZipException.h"
#include "CZipFile.h"
#include "ZipArchiveReader.h"
#include "qelimplode/MemoryCodec.h"

namespace {

// Works in builds with NDEBUG, where assert would vanish; the abort makes the fuzzer report the
// input.
void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckNames(const std::string& path) {
    std::string stored(static_cast<LPCTSTR>(CZipFile::StoredName(path.c_str())));
    Check(stored.find('\\') == std::string::npos);
    Check(stored.empty() || (stored.front() != '/' && stored.back() != '/'));
    Check(stored.find("//") == std::string::npos);
    // The added slashes let one search also find a first or last part: ".." becomes "/../".
    std::string parts = "/" + stored + "/";
    Check(parts.find("/../") == std::string::npos && parts.find("/./") == std::string::npos);
    std::string archive(static_cast<LPCTSTR>(CZipFile::ArchivePath(path.c_str())));
    // Compared without case because ArchivePath keeps an existing extension such as .Zip as it is.
    Check(archive.size() >= 4 && strcasecmp(archive.c_str() + archive.size() - 4, ".zip") == 0);
}

} // namespace

// Byte 0 steers the run, then come the name and the content. For example 0x85 (133) gives a name
// of 133 % 64 = 5 bytes, ASCII mode from the top bit, and 133 % 3 = 1, a 2048-byte dictionary.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built once per process and reused, so each input overwrites the same two files.
    static const std::string dir = [] {
        // A memory file system keeps the flush of every write cheap.
        std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
        std::string d = base + "/qel-zip-fuzz-" + std::to_string(::getpid());
        std::filesystem::create_directories(d);
        return d;
    }();
    if (size == 0) return 0;
    // Capped at what follows byte 0; a one-byte input gives an empty name and empty content.
    std::size_t nameLength = std::min<std::size_t>(data[0] % 64, size - 1);
    std::string name(reinterpret_cast<const char*>(data) + 1, nameLength);
    // The name is passed on as a C string, so it ends at the first zero byte. The content still
    // starts after the full nameLength.
    name.erase(std::find(name.begin(), name.end(), '\0'), name.end());
    CheckNames(name);

    std::vector<unsigned char> content(data + 1 + nameLength, data + size);
    std::string src = dir + "/member.bin";
    {
        // The scope closes and flushes the file before AddFile reads it.
        std::ofstream f(src, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    }
    tagCOMPRESS_PARAMS params{};
    params.nType = data[0] & 0x80 ? CMP_ASCII : CMP_BINARY;
    params.nDictSize = 1024u << (data[0] % 3);
    CString archive((dir + "/fuzz.zip").c_str());
    {
        CZipFile zip(&params);
        zip.Open(archive);
        zip.AddFile(src.c_str());
        zip.WriteCentralDirectory();
        zip.WriteEndOfCentralDirectory();
    }
    ZipArchive a = ReadZipArchive(ReadWholeFile(static_cast<LPCTSTR>(archive)));
    Check(a.error.empty() && a.entries == 1 && a.members.size() == 1);
    const ZipMember& m = a.members[0];
    Check(m.uncompressedSize == content.size() && m.cCrc == m.crc);
    Check(m.crc == qel::implode::Crc32(content.data(), content.size()));
    std::vector<unsigned char> back;
    Check(qel::implode::Explode(m.data.data(), m.data.size(), back) == CMP_NO_ERROR && back == content);
    return 0;
}
