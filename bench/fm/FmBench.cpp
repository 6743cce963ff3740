// Measures the capture's workload read: sapsim's benchmark instance writes a thousand dialog steps
// a second; one read covers --seconds of them (100 by default: 100,000 steps) through the
// extended facade, every line converted into its row record. Prints the call's time (and the
// client's own processor time in it), the conversion's lines per second, and the process's peak
// memory against the bytes of the tables the call filled; then --summaries buffer samples (100 by
// default), and the time of one.
//
// --report FILE writes the figures into FILE as well. --compare NATIVE (the Windows build under
// Wine) first runs the native fm_bench NATIVE with the same size and prints the ratio Wine/native
// of the conversion's and the call's time.
#include "CExtendedRfc.h"
#include "CRfcFunctionModule.h"
#include "FmRequestClasses.h"
#include "FmWorkloadReader.h"
#include "SapSimProcess.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

namespace {

// The process's own processor time (user and system) in seconds.
double CpuSeconds() {
#ifdef _WIN32
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    auto seconds = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
#else
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
#endif
}

// The bytes of the lines the workload call put into its tables.
double TableMiB(CExtendedRfc& rfc, const char* request_class) {
    auto* request = dynamic_cast<CRfcFunctionModule*>(rfc.RequestObject(request_class));
    if (!request) return 0;
    double bytes = 0;
    const auto& tables = request->Module().Tables();
    for (size_t i = 0; i < tables.size(); ++i) {
        unsigned length = tables[i].leng ? tables[i].leng : tables[i].structure->LineLength();
        bytes += double(request->TableLineCount(static_cast<int>(i))) * length;
    }
    return bytes / 1048576.0;
}

struct Figures {
    double call = 0, call_cpu = 0, convert = 0, peak = 0, before = 0, table = 0;
    unsigned lines = 0;
};

void WriteReport(const std::string& path, const Figures& f) {
    std::string temp = path + ".part";
    {
        std::ofstream out(temp);
        out << "lines " << f.lines << "\ncall " << f.call << "\ncall_cpu " << f.call_cpu << "\nconvert " << f.convert
            << "\npeak " << f.peak << "\nbefore " << f.before << "\ntable " << f.table << "\n";
    }
    std::remove(path.c_str());
    std::rename(temp.c_str(), path.c_str());
}

bool ReadReport(const std::string& path, Figures& f) {
    std::ifstream in(path);
    std::string key;
    double value;
    int seen = 0;
    while (in >> key >> value) {
        ++seen;
        if (key == "lines") f.lines = static_cast<unsigned>(value);
        else if (key == "call") f.call = value;
        else if (key == "call_cpu") f.call_cpu = value;
        else if (key == "convert") f.convert = value;
        else if (key == "peak") f.peak = value;
        else if (key == "before") f.before = value;
        else if (key == "table") f.table = value;
    }
    return seen >= 7;
}

// Runs the native benchmark (Wine starts a Linux program as a Unix process, without a handle to
// wait on) and waits for its report file.
bool RunNative(const std::string& binary, long seconds, Figures& f) {
#ifdef _WIN32
    std::string report = "Z:/tmp/fm_bench_native_" + std::to_string(GetCurrentProcessId()) + ".txt";
    std::string unix_report = report.substr(2);
    std::remove(report.c_str());
    std::string cmd = "\"" + binary + "\" --seconds " + std::to_string(seconds) + " --summaries 0 --report \"" +
                      unix_report + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back(0);
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    if (pi.hProcess) CloseHandle(pi.hProcess);
    if (pi.hThread) CloseHandle(pi.hThread);
    for (int i = 0; i < 6000; ++i) { // ten minutes at most
        if (ReadReport(report, f)) {
            std::remove(report.c_str());
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
#else
    (void)binary;
    (void)seconds;
    (void)f;
#endif
    return false;
}

double PeakMiB() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS pmc;
    if (GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc)) return pmc.PeakWorkingSetSize / 1048576.0;
    return 0;
#else
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss / 1024.0;
#endif
}

void SetEnv(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

} // namespace

int main(int argc, char** argv) {
    long seconds = 100, summaries = 100;
    std::string report, compare;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atol(argv[++i]);
        else if (std::strcmp(argv[i], "--summaries") == 0) summaries = std::atol(argv[++i]);
        else if (std::strcmp(argv[i], "--report") == 0) report = argv[++i];
        else if (std::strcmp(argv[i], "--compare") == 0) compare = argv[++i];
    }
    if (seconds < 1 || seconds > 100) {
        std::fprintf(stderr, "--seconds must be 1 to 100\n");
        return 2;
    }
    Figures native;
    if (!compare.empty()) {
        if (!RunNative(compare, seconds, native)) {
            std::fprintf(stderr, "the native benchmark %s gave no figures\n", compare.c_str());
            return 1;
        }
    }
    if (!std::getenv("QEL_SOURCE_DIR")) SetEnv("QEL_SOURCE_DIR", QEL_BENCH_SOURCE_DIR);
    if (!std::getenv("QEL_BINARY_DIR")) SetEnv("QEL_BINARY_DIR", QEL_BENCH_BINARY_DIR);
    FmLinkRequestClasses();
    qeltest::SapSimProcess sim;
    std::string error;
    if (!sim.Start("workload.txt", error)) {
        std::fprintf(stderr, "sapsim: %s\n", error.c_str());
        return 1;
    }
    SetEnv("QEL_RFC_ROUTES", sim.Routes().c_str());
    sim.Control("freeze 20020614120000");
    CExtendedRfc rfc;
    rfc.m_ConnectFields.m_ASHOST = "wlbench";
    rfc.m_ConnectFields.m_SYSNR = "00";
    rfc.m_ConnectFields.m_CLIENT = "100";
    rfc.m_ConnectFields.m_USER = "QEL";
    rfc.m_ConnectFields.m_PASSWD = "secret";
    rfc.m_ConnectFields.m_LANG = "EN";
    try {
        rfc.Open();
        rfc.GetAttributes();
        rfc.VerifyRelease();
        FmWorkloadReader::Preset(rfc.m_SapwlStatrecReadFileParams);
        CTime end(2002, 6, 14, 12, 0, 0);
        CTime start = end - CTimeSpan(0, 0, 0, seconds - 1);
        SapwlStatrecReadFileParams& p = rfc.m_SapwlStatrecReadFileParams;
        p.m_READ_START_DATE = FmWorkloadReader::Date(start).c_str();
        p.m_READ_START_TIME = FmWorkloadReader::Time(start).c_str();
        p.m_READ_END_DATE = FmWorkloadReader::Date(end).c_str();
        p.m_READ_END_TIME = FmWorkloadReader::Time(end).c_str();
        // The file is written before the clock starts, so that only the read is measured.
        sim.Control("statwrite wlbench_WB0_00");
        Figures f;
        f.before = PeakMiB();
        double cpu0 = CpuSeconds();
        auto t0 = std::chrono::steady_clock::now();
        rfc.SapwlStatrecReadFile();
        auto t1 = std::chrono::steady_clock::now();
        f.call_cpu = CpuSeconds() - cpu0;
        f.table = TableMiB(rfc, "CSapwlStatrecReadFile_46Cx");
        unsigned long long checksum = 0;
        unsigned lines = 0;
        for (unsigned line = 1; line <= rfc.SapwlStatrecReadFileV2BtcStepRecordsCount(); ++line, ++lines) {
            rfc.SapwlStatrecReadFileV2BtcStepRecordsLine(line);
            checksum += rfc.m_SapwlStatrecReadFileV2BtcStepRecordsRow.m_RESPTI.GetLength();
        }
        for (unsigned line = 1; line <= rfc.SapwlStatrecReadFileV2NormalRecordsCount(); ++line, ++lines) {
            rfc.SapwlStatrecReadFileV2NormalRecordsLine(line);
            checksum += rfc.m_SapwlStatrecReadFileV2NormalRecordsRow.m_RESPTI.GetLength();
        }
        auto t2 = std::chrono::steady_clock::now();
        rfc.SapwlStatrecReadFileFreeTables();
        f.lines = lines;
        f.call = std::chrono::duration<double>(t1 - t0).count();
        f.convert = std::chrono::duration<double>(t2 - t1).count();
        f.peak = PeakMiB();
        std::printf("workload read: %u lines; call (server, transfer, decoding into tables) %.3f s, of it %.3f s "
                    "the client's processor time; line conversion %.3f s (%.0f lines/s); whole read %.0f lines/s\n",
                    lines, f.call, f.call_cpu, f.convert, lines / f.convert, lines / (f.call + f.convert));
        std::printf("memory: peak %.1f MiB, %.1f MiB before the read; the read's tables %.1f MiB; peak growth / "
                    "tables %.2f\n",
                    f.peak, f.before, f.table, f.table > 0 ? (f.peak - f.before) / f.table : 0.0);
        if (!report.empty()) WriteReport(report, f);
        if (!compare.empty())
            std::printf("wine/native: line conversion %.2f (%.3f s / %.3f s), call %.2f (%.3f s / %.3f s), client "
                        "processor time in the call %.2f\n",
                        f.convert / native.convert, f.convert, native.convert, f.call / native.call, f.call,
                        native.call, native.call_cpu > 0 ? f.call_cpu / native.call_cpu : 0.0);
        // The five-minute buffer sample: the summary through the reduced request, every buffer line.
        auto t3 = std::chrono::steady_clock::now();
        long long used = 0;
        for (long n = 0; n < summaries; ++n) {
            rfc.m_SaptuneGetSummaryStatisticParams.m_DESTINATION = "NONE";
            rfc.SaptuneGetSummaryStatistic();
            for (unsigned line = 1; line <= rfc.SaptuneGetSummaryStatisticBufferStatisticCount(); ++line) {
                rfc.SaptuneGetSummaryStatisticBufferStatisticLine(line);
                used += std::atoll(rfc.m_SaptuneGetSummaryStatisticBufferStatisticRow.m_USED_SPACE);
            }
        }
        double sample = std::chrono::duration<double>(std::chrono::steady_clock::now() - t3).count();
        if (summaries > 0)
            std::printf("buffer sample: %ld summaries with their buffer lines, %.2f ms each\n", summaries,
                        1000 * sample / summaries);
        rfc.Close();
        return lines > 0 && checksum > 0 && (summaries == 0 || used > 0) ? 0 : 1;
    } catch (CException* e) {
        CString text;
        GetExceptionMessage(e, text);
        std::fprintf(stderr, "failed: %s\n", static_cast<LPCTSTR>(text));
        e->Delete();
        return 1;
    }
}
