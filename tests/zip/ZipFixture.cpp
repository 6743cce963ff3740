/*
 * Gives each fixture its own scratch directory, an unset stop event and valid binary-mode
 * parameters, and removes the directory at the end. Files made through PathOf or AddSource lie
 * inside it, so one removal covers sources and archives.
 */
#include "ZipFixture.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

ZipFixture::ZipFixture() {
    // Tells apart fixtures of one process; the clock value does so between processes.
    static std::atomic<int> counter{0};
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path p = fs::temp_directory_path() /
                 ("qel-zip-" + std::to_string(stamp % 1000000007) + "-" + std::to_string(counter++));
    fs::create_directories(p);
    dir = p.string();
    // Manual-reset: once set, it stays set through every later wait.
    hStop = CreateEvent(NULL, TRUE, FALSE, NULL);
    std::memset(&params, 0, sizeof params);
    params.hStop = hStop;
    params.nType = CMP_BINARY;
    params.nDictSize = 4096;
}

ZipFixture::~ZipFixture() {
    CloseHandle(hStop);
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(dir, ec);
}

std::string ZipFixture::PathOf(const std::string& name) const { return (fs::path(dir) / name).string(); }

std::string ZipFixture::AddSource(const std::string& name, const std::vector<unsigned char>& data) {
    std::string path = PathOf(name);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return path;
}

bool ZipFixture::Exists(const std::string& path) { return fs::exists(path); }
