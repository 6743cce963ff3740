// Measures the capture's workload read: sapsim's benchmark instance writes a thousand dialog steps
// a second; one read covers --seconds of them (100 by default: 100,000 steps) through the
// extended facade, every line converted into its row record. Prints lines per second and the
// process's peak memory; then --summaries buffer samples (100 by default), and the time of one.
#include "CExtendedRfc.h"
#include "FmRequestClasses.h"
#include "FmWorkloadReader.h"
#include "SapSimProcess.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

namespace {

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
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atol(argv[++i]);
        else if (std::strcmp(argv[i], "--summaries") == 0) summaries = std::atol(argv[++i]);
    }
    if (seconds < 1 || seconds > 100) {
        std::fprintf(stderr, "--seconds must be 1 to 100\n");
        return 2;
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
        double before = PeakMiB();
        auto t0 = std::chrono::steady_clock::now();
        rfc.SapwlStatrecReadFile();
        auto t1 = std::chrono::steady_clock::now();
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
        double call = std::chrono::duration<double>(t1 - t0).count();
        double convert = std::chrono::duration<double>(t2 - t1).count();
        std::printf("workload read: %u lines; call (server, transfer, decoding into tables) %.3f s; line "
                    "conversion %.3f s (%.0f lines/s); whole read %.0f lines/s; peak memory %.1f MiB (%.1f MiB "
                    "before the read)\n",
                    lines, call, convert, lines / convert, lines / (call + convert), PeakMiB(), before);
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
