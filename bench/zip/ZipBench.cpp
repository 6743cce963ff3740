// Compresses three inputs: the text files of a generated session directory, the whole session
// directory, and already-compressed data (the session's zip -9 archive). On each: our implode
// (binary, 4096-byte dictionary) over every file, node-pkware's stream interface with the same
// settings over the same files, and zip -9 (deflate) as a yardstick; then the archive step itself
// (CZipFile, every block flushed) on the session.
//   zip_bench [--mb N] [--dir D] [--no-peers]
// Exits 1 when our coder is larger or slower than node-pkware on any input.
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

// One measurement: input size, output size and elapsed time. ok stays false until the run has
// succeeded, and the figures mean something only then.
struct Result {
    std::size_t bytes = 0, packed = 0;
    double seconds = 0;
    bool ok = false;
};

void Print(const std::string& name, const Result& r) {
    // Must come before the division below: a run that failed may have left bytes and seconds at
    // zero.
    if (!r.ok) {
        std::printf("%-46s (not run)\n", name.c_str());
        return;
    }
    // The percentage is output over input, so 4096 -> 1024 prints 25.00% and smaller is better.
    // The speed counts input bytes, in units of 1,000,000.
    std::printf("%-46s %10zu -> %10zu  %6.2f%%  %8.2f MB/s  %7.2f s\n", name.c_str(), r.bytes, r.packed,
                100.0 * r.packed / r.bytes, r.bytes / 1e6 / r.seconds, r.seconds);
}

// Runs a shell command and returns what it printed. A line longer than the buffer arrives in
// pieces that are joined again. The exit status is dropped, so a caller has to judge success by
// the text.
std::string Capture(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

// Implodes each file; the timing leaves out the explode check after it.
Result ImplodeAll(const std::vector<Bytes>& files) {
    Result r;
    // The outputs are kept so that the check can run after the clock has stopped.
    std::vector<Bytes> packed;
    auto start = Clock::now();
    for (const Bytes& f : files) {
        packed.push_back(qel::implode::Implode(f.data(), f.size(), CMP_BINARY, 4096));
        r.bytes += f.size();
        r.packed += packed.back().size();
    }
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (std::size_t i = 0; i < files.size(); ++i) {
        Bytes back;
        // Both the return code and the bytes must match. A mismatch ends the program at once, so
        // no figures are printed for output that does not decode to its input.
        if (qel::implode::Explode(packed[i].data(), packed[i].size(), back) != CMP_NO_ERROR || back != files[i]) {
            std::fprintf(stderr, "round trip failed\n");
            std::exit(1);
        }
    }
    r.ok = true;
    return r;
}

// Each path gets a leading space, so the result can be appended directly to a command, and single
// quotes, so the shell does not split it at blanks.
std::string Quoted(const std::vector<std::string>& paths) {
    std::string out;
    for (const std::string& p : paths) out += " '" + p + "'";
    return out;
}

Result NodePkware(const std::vector<std::string>& paths) {
    Result node;
    // The environment variable wins over the compiled-in default. The chosen root is used to find
    // the script and is also handed to it in its environment.
    const char* src = std::getenv("QEL_SOURCE_DIR");
    std::string root = src ? src : QEL_SOURCE_DIR_DEFAULT;
    std::string out = Capture("QEL_SOURCE_DIR='" + root + "' node '" + root + "/bench/zip/pkware_bench.mjs'" +
                              Quoted(paths) + " 2>&1");
    std::size_t count = 0;
    // The output has to begin with four numbers: file count, input bytes, packed bytes, seconds.
    // Because stderr is merged in, a failing node puts its message here instead, the parse stops
    // short of 4, and that message is what gets printed.
    node.ok = std::sscanf(out.c_str(), "%zu %zu %zu %lf", &count, &node.bytes, &node.packed, &node.seconds) == 4;
    if (!node.ok) std::fprintf(stderr, "node-pkware: %s\n", out.c_str());
    return node;
}

// zip -9 of the files into `zip` (kept for the caller), timed.
Result Deflate(const std::vector<std::string>& paths, std::size_t bytes, const std::string& zip) {
    Result r;
    // zip updates an archive that already exists, so a leftover from an earlier run has to go
    // first or its entries could stay in the result.
    fs::remove(zip);
    auto start = Clock::now();
    // -j stores bare file names and -X leaves out extra file attributes, which keeps the archive
    // close to the compressed data alone. The time includes starting the process and reading the
    // files.
    r.ok = std::system(("zip -9 -q -j -X '" + zip + "'" + Quoted(paths)).c_str()) == 0;
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    r.bytes = bytes;
    if (r.ok) r.packed = static_cast<std::size_t>(fs::file_size(zip));
    return r;
}

Bytes ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

} // namespace

// Returns 2 for bad arguments, 1 for a lost comparison or a failed archive, and 0 otherwise.
int main(int argc, char** argv) {
    double mb = 50;
    bool peers = true;
    std::string dir = (fs::temp_directory_path() / "qel-zip-bench").string();
    for (int i = 1; i < argc; ++i) {
        // An option that needs a value but stands last on the command line fails this test and
        // falls through to the usage message.
        if (!std::strcmp(argv[i], "--mb") && i + 1 < argc)
            mb = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--dir") && i + 1 < argc)
            dir = argv[++i];
        else if (!std::strcmp(argv[i], "--no-peers"))
            peers = false;
        else {
            std::fprintf(stderr, "usage: zip_bench [--mb N] [--dir D] [--no-peers]\n");
            return 2;
        }
    }
    // Leftover files would otherwise be listed below and measured as part of the session. Whatever
    // --dir names is deleted with its contents, here and again at the end.
    fs::remove_all(dir);
    std::size_t total = qel::bench::WriteSessionDirectory(dir, mb);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Directory iteration has no defined order; sorting gives every run and every coder the same
    // sequence.
    std::sort(names.begin(), names.end());
    std::printf("session directory %s: %zu files, %.1f MB\n", dir.c_str(), names.size(), total / 1e6);

    struct Input {
        std::string name;
        std::vector<std::string> paths;
    };
    std::vector<Input> inputs(2);
    inputs[0].name = "text (.log, .txt)";
    inputs[1].name = "session (all files)";
    for (const std::string& n : names) {
        std::string path = (fs::path(dir) / n).string();
        std::string ext = fs::path(n).extension().string();
        // Text files go into both inputs; the rest go into the second alone.
        if (ext == ".log" || ext == ".txt") inputs[0].paths.push_back(path);
        inputs[1].paths.push_back(path);
    }
    // Already-compressed input: the session's own deflate archive, as a mail of archives would be.
    std::string sessionZip = dir + ".session.zip";
    // The archive lies beside the directory, not in it, so the final removal of dir does not cover
    // it. With --no-peers, or when zip fails, the third input is simply left out.
    if (peers && Deflate(inputs[1].paths, total, sessionZip).ok) inputs.push_back({"already compressed (zip -9 of the session)", {sessionZip}});

    int rc = 0;
    for (const Input& in : inputs) {
        std::vector<Bytes> files;
        // Everything is loaded before ImplodeAll starts its clock, so disk reads do not count in
        // our time.
        for (const std::string& p : in.paths) files.push_back(ReadFile(p));
        std::printf("\n%s: %zu files\n", in.name.c_str(), files.size());
        Result ours = ImplodeAll(files);
        Print("our implode", ours);
        // Without peers there is nothing to compare with, so rc stays 0 and just the archive step
        // can fail the run.
        if (!peers) continue;
        Result node = NodePkware(in.paths);
        Print("node-pkware implode (stream interface)", node);
        Result deflate = Deflate(in.paths, ours.bytes, dir + ".deflate.zip");
        Print("zip -9 (deflate, yardstick)", deflate);
        fs::remove(dir + ".deflate.zip");
        if (node.ok) {
            std::printf("ours against node-pkware: size %.3f, time %.3f (%.1fx faster)\n",
                        double(ours.packed) / node.packed, ours.seconds / node.seconds, node.seconds / ours.seconds);
            // Differing input totals also fail, since the ratio would then compare different data.
            // Equal size or equal time passes.
            if (ours.bytes != node.bytes || ours.packed > node.packed || ours.seconds > node.seconds) rc = 1;
        }
    }
    fs::remove(sessionZip);

    // The archive step itself: headers, CRC-32, every block written and flushed.
    Result archive;
    {
        std::string zipPath = dir + ".out.zip";
        tagCOMPRESS_PARAMS params{};
        // A manual-reset event, created unset; no code here sets it. It has to outlive the zip
        // object, which is given the parameters that hold it.
        params.hStop = CreateEvent(NULL, TRUE, FALSE, NULL);
        params.nType = CMP_BINARY;
        params.nDictSize = 4096;
        CString path(zipPath.c_str());
        auto start = Clock::now();
        try {
            // The object lives inside the try block, so its destructor has run before the file is
            // measured and removed and the event closed.
            CZipFile zip(&params);
            zip.Open(path);
            for (const std::string& n : names) zip.AddFile((fs::path(dir) / n).string().c_str());
            // The zip format puts the central directory after the entries it lists and the end
            // record last, so these calls must follow the loop in this order.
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
    std::printf("\n");
    Print("CZipFile archive of the session", archive);
    fs::remove_all(dir);
    // A failed archive gives 1 whatever the comparisons said.
    return archive.ok ? rc : 1;
}
