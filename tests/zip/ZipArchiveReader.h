// Test-side reader of the archives CZipFile writes: parses every record field by field so the
// tests can compare them with what was added.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ZipMember {
    // Local header.
    std::uint32_t localSignature = 0;
    unsigned versionNeeded = 0, flags = 0, method = 0, time = 0, date = 0;
    std::uint32_t crc = 0, compressedSize = 0, uncompressedSize = 0;
    std::string name;
    std::vector<unsigned char> data; // the compressed bytes
    // Central entry.
    std::uint32_t centralSignature = 0;
    unsigned madeBy = 0, cVersionNeeded = 0, cFlags = 0, cMethod = 0, cTime = 0, cDate = 0;
    std::uint32_t cCrc = 0, cCompressedSize = 0, cUncompressedSize = 0;
    unsigned extraLength = 0, commentLength = 0, disk = 0, internalAttributes = 0;
    std::uint32_t externalAttributes = 0, localOffset = 0;
    std::string cName;
};

struct ZipArchive {
    std::vector<ZipMember> members;
    std::uint32_t endSignature = 0;
    unsigned disk = 0, centralDisk = 0, entriesOnDisk = 0, entries = 0, commentLength = 0;
    std::uint32_t centralSize = 0, centralOffset = 0;
    std::size_t fileSize = 0;
    std::string error; // empty when the archive parsed cleanly
};

// Reads the end record at the very end, then the central directory and each local header.
ZipArchive ReadZipArchive(const std::vector<unsigned char>& bytes);
std::vector<unsigned char> ReadWholeFile(const std::string& path);
