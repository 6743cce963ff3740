// Compresses a generated session directory: our implode (binary, 4096) over every file, the
// same through CZipFile into an archive (every block flushed), node-pkware's implode on the same
// files (on each file's first --slice-kb KB, as node-pkware codes only 10-60 KB a second; ours is
// measured on the very same slices), and zip -9 (deflate) as a yardstick.
//   zip_bench [--mb N] [--dir D] [--slice-kb K] [--no-peers]
// Exits 1 when our coder is larger or slower than node-pkware on the shared slices.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CZipException.h"
#include "CZipFile.h"
#include "SessionGenerator.h"
#include "implode.h"
#include "qelimplode/MemoryCodec.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<unsigned char>;

namespace {

struct Result {
    std::size_t bytes = 0, packed = 0;
    double seconds = 0;
    bool ok = false;
};

void Print(const std::string& name, const Result& r) {
    if (!r.ok) {
        std::printf("%-46s (not run)\n", name.c_str());
        return;
    }
    std::printf("%-46s %10zu -> %10zu  %6.2f%%  %8.2f MB/s  %7.2f s\n", name.c_str(), r.bytes, r.packed,
                100.0 * r.packed / r.bytes, r.bytes / 1e6 / r.seconds, r.seconds);
}

std::string Capture(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

// Implodes each file's first slice bytes; the timing leaves out the explode check after it.
Result ImplodeAll(const std::vector<Bytes>& files, std::size_t slice) {
    Result r;
    std::vector<Bytes> packed;
    auto start = Clock::now();
    for (const Bytes& f : files) {
        std::size_t n = std::min(f.size(), slice);
        packed.push_back(qel::implode::Implode(f.data(), n, CMP_BINARY, 4096));
        r.bytes += n;
        r.packed += packed.back().size();
    }
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const Bytes& f = files[i];
        std::size_t n = std::min(f.size(), slice);
        Bytes back;
        if (qel::implode::Explode(packed[i].data(), packed[i].size(), back) != CMP_NO_ERROR ||
            !std::equal(back.begin(), back.end(), f.begin()) || back.size() != n) {
            std::fprintf(stderr, "round trip failed\n");
            std::exit(1);
        }
    }
    return r;
}

} // namespace

int main(int argc, char** argv) {
    double mb = 50;
    bool peers = true;
    std::size_t sliceKb = 32;
    std::string dir = (fs::temp_directory_path() / "qel-zip-bench").string();
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--mb") && i + 1 < argc)
            mb = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--dir") && i + 1 < argc)
            dir = argv[++i];
        else if (!std::strcmp(argv[i], "--slice-kb") && i + 1 < argc)
            sliceKb = static_cast<std::size_t>(std::atol(argv[++i]));
        else if (!std::strcmp(argv[i], "--no-peers"))
            peers = false;
        else {
            std::fprintf(stderr, "usage: zip_bench [--mb N] [--dir D] [--slice-kb K] [--no-peers]\n");
            return 2;
        }
    }
    fs::remove_all(dir);
    std::size_t total = qel::bench::WriteSessionDirectory(dir, mb);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<Bytes> files;
    for (const std::string& n : names) {
        std::ifstream f(fs::path(dir) / n, std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    std::printf("session directory %s: %zu files, %.1f MB\n", dir.c_str(), files.size(), total / 1e6);

    Result ours = ImplodeAll(files, SIZE_MAX);
    ours.ok = true;
    Print("our implode, whole files", ours);

    // The archive step itself: headers, CRC-32, every block written and flushed.
    Result archive;
    {
        std::string zipPath = dir + ".out.zip";
        tagCOMPRESS_PARAMS params{};
        params.hStop = CreateEvent(NULL, TRUE, FALSE, NULL);
        params.nType = CMP_BINARY;
        params.nDictSize = 4096;
        CString path(zipPath.c_str());
        auto start = Clock::now();
        try {
            CZipFile zip(&params);
            zip.Open(path);
            for (const std::string& n : names) zip.AddFile((fs::path(dir) / n).string().c_str());
            zip.WriteCentralDirectory();
            zip.WriteEndOfCentralDirectory();
            archive.ok = true;
        } catch (CException* e) {
            char text[512];
            e->GetErrorMessage(text, sizeof text);
            std::fprintf(stderr, "%s\n", text);
            e->Delete();
        }
        archive.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        archive.bytes = total;
        if (archive.ok) archive.packed = static_cast<std::size_t>(fs::file_size(zipPath));
        CloseHandle(params.hStop);
        fs::remove(zipPath);
    }
    Print("CZipFile archive (every block flushed)", archive);

    int rc = 0;
    if (peers) {
        Result deflate;
        std::string zip = dir + ".deflate.zip";
        fs::remove(zip);
        auto zstart = Clock::now();
        deflate.ok = std::system(("cd '" + dir + "' && zip -9 -q -X '" + zip + "' *").c_str()) == 0;
        deflate.seconds = std::chrono::duration<double>(Clock::now() - zstart).count();
        deflate.bytes = total;
        if (deflate.ok) deflate.packed = static_cast<std::size_t>(fs::file_size(zip));
        Print("zip -9 (deflate), whole archive", deflate);
        fs::remove(zip);

        std::string slice = std::to_string(sliceKb) + " KB";
        Result mine = ImplodeAll(files, sliceKb * 1024);
        mine.ok = true;
        Print("our implode, first " + slice + " of each file", mine);
        Result node;
        const char* src = std::getenv("QEL_SOURCE_DIR");
        std::string root = src ? src : QEL_SOURCE_DIR_DEFAULT;
        std::string out = Capture("QEL_SOURCE_DIR='" + root + "' node '" + root + "/bench/zip/pkware_bench.mjs' '" +
                                  dir + "' --slice-kb " + std::to_string(sliceKb) + " 2>&1");
        std::size_t count = 0;
        node.ok = std::sscanf(out.c_str(), "%zu %zu %zu %lf", &count, &node.bytes, &node.packed, &node.seconds) == 4;
        if (!node.ok) std::fprintf(stderr, "node-pkware: %s\n", out.c_str());
        Print("node-pkware implode, first " + slice + " of each file", node);
        if (node.ok) {
            std::printf("on the shared slices ours is %.1f%% smaller and %.0fx faster\n",
                        100.0 * (1.0 - double(mine.packed) / node.packed), node.seconds / mine.seconds);
            if (mine.bytes != node.bytes || mine.packed > node.packed || mine.seconds > node.seconds) rc = 1;
        }
    }
    fs::remove_all(dir);
    return rc;
}
