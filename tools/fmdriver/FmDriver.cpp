// Replays the capture's calls against sapsim for one release: logon, attributes and release
// check, the collector's clock, then the instance thread's dialog-step reads over successive
// windows (second call on a stale continuation number, both tables line by line, tables freed),
// and prints every step it read. --verify compares every member with what sapsim served.
#include "CExtendedRfc.h"
#include "FmRequestClasses.h"
#include "FmWorkloadReader.h"
#include "SapSimProcess.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string S(const CString& s) { return std::string(static_cast<LPCTSTR>(s), s.GetLength()); }

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

bool SameValue(const std::string& served, const std::string& read) {
    std::string a = Trim(served), b = Trim(read);
    if (a == b) return true;
    char* ea = nullptr;
    char* eb = nullptr;
    double da = std::strtod(a.c_str(), &ea), db = std::strtod(b.c_str(), &eb);
    return !a.empty() && !b.empty() && *ea == 0 && *eb == 0 && da == db;
}

void SetEnv(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

const RfcMemberInfo* MembersOf(bool background, int& count) {
    count = background ? SapwlStatrecReadFileV2BtcStepRecordsRow::kCount : SapwlStatrecReadFileV2NormalRecordsRow::kCount;
    return background ? SapwlStatrecReadFileV2BtcStepRecordsRow::kMembers : SapwlStatrecReadFileV2NormalRecordsRow::kMembers;
}

std::string Value(const FmWorkloadReader::Step& s, const char* name) {
    int count = 0;
    const RfcMemberInfo* m = MembersOf(s.background, count);
    for (int i = 0; i < count; ++i)
        if (std::strcmp(m[i].name, name) == 0) return S(s.values[static_cast<size_t>(i)]);
    return std::string();
}

// Compares the steps with sapsim's account of them; returns the number of differences.
int Verify(qeltest::SapSimProcess& sim, const std::string& instance, const std::vector<FmWorkloadReader::Step>& steps) {
    int differences = 0;
    const size_t batch = 200;
    for (size_t first = 0; first < steps.size(); first += batch) {
        std::string serials;
        size_t last = first + batch < steps.size() ? first + batch : steps.size();
        for (size_t i = first; i < last; ++i)
            serials += (serials.empty() ? "" : ",") +
                       std::to_string(std::strtoul(Value(steps[i], "ROLLKEY").c_str(), nullptr, 16));
        std::string answer = sim.Control("statrecord " + instance + " " + serials);
        if (answer.compare(0, 3, "OK ") != 0) {
            std::printf("verify: %s\n", answer.c_str());
            return differences + 1;
        }
        std::istringstream steps_in(answer.substr(3));
        for (size_t i = first; i < last; ++i) {
            std::string one;
            std::getline(steps_in, one, '|');
            std::string table = one.substr(0, one.find(' '));
            const FmWorkloadReader::Step& s = steps[i];
            if (table != (s.background ? "V2_BTC_STEP_RECORDS" : "V2_NORMAL_RECORDS")) {
                std::printf("verify: step %zu read from the other table\n", i);
                ++differences;
            }
            int count = 0;
            const RfcMemberInfo* members = MembersOf(s.background, count);
            std::set<std::string> served;
            std::istringstream fields(one.substr(one.find(' ') + 1));
            for (std::string f; std::getline(fields, f, ';');) {
                std::string name = f.substr(0, f.find('=')), value = f.substr(f.find('=') + 1);
                served.insert(name);
                for (int m = 0; m < count; ++m)
                    if (name == members[m].name && !SameValue(value, S(s.values[static_cast<size_t>(m)]))) {
                        std::printf("verify: %s served %s, read %s\n", name.c_str(), value.c_str(),
                                    S(s.values[static_cast<size_t>(m)]).c_str());
                        ++differences;
                    }
            }
            for (int m = 0; m < count; ++m)
                if (!served.count(members[m].name) && members[m].reset &&
                    S(s.values[static_cast<size_t>(m)]) != "-1") {
                    std::printf("verify: %s not served but reads %s\n", members[m].name,
                                S(s.values[static_cast<size_t>(m)]).c_str());
                    ++differences;
                }
        }
    }
    return differences;
}

struct Target {
    const char* release;
    const char* host;
    const char* instance;
};

const Target kTargets[] = {{"30D", "wl30d", "wl30d_W00_00"}, {"31I", "wl31i", "wl31i_W01_00"},
                           {"40A", "wl40a", "wl40a_W02_00"}, {"45B", "wl45b", "wl45b_W03_00"},
                           {"46B", "wl46b", "wl46b_W04_00"}, {"46C", "wl46c", "wl46c_W05_00"},
                           {"46D", "wl46d", "wl46d_W06_00"}};

} // namespace

int main(int argc, char** argv) {
    std::string release = "46C";
    int windows = 3;
    bool verify = false, quiet = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--release" && i + 1 < argc) release = argv[++i];
        else if (a == "--windows" && i + 1 < argc) windows = std::atoi(argv[++i]);
        else if (a == "--verify") verify = true;
        else if (a == "--quiet") quiet = true;
        else {
            std::fprintf(stderr, "usage: fmdriver [--release R] [--windows N] [--verify] [--quiet]\n");
            return 2;
        }
    }
    const Target* target = nullptr;
    for (const auto& t : kTargets)
        if (release == t.release) target = &t;
    if (!target || windows < 1) {
        std::fprintf(stderr, "releases: 30D 31I 40A 45B 46B 46C 46D; windows from 1\n");
        return 2;
    }
    if (!std::getenv("QEL_SOURCE_DIR")) SetEnv("QEL_SOURCE_DIR", QEL_DRIVER_SOURCE_DIR);
    if (!std::getenv("QEL_BINARY_DIR")) SetEnv("QEL_BINARY_DIR", QEL_DRIVER_BINARY_DIR);
    FmLinkRequestClasses();
    qeltest::SapSimProcess sim;
    std::string error;
    if (!sim.Start("workload.txt", error)) {
        std::fprintf(stderr, "sapsim: %s\n", error.c_str());
        return 1;
    }
    SetEnv("QEL_RFC_ROUTES", sim.Routes().c_str());
    // Ten minutes before midnight: the third window crosses it.
    sim.Control("freeze 20020114235000");
    int differences = 0;
    unsigned total = 0;
    try {
        CExtendedRfc rfc;
        rfc.m_ConnectFields.m_ASHOST = target->host;
        rfc.m_ConnectFields.m_SYSNR = "00";
        rfc.m_ConnectFields.m_CLIENT = "100";
        rfc.m_ConnectFields.m_USER = "QEL";
        rfc.m_ConnectFields.m_PASSWD = "secret";
        rfc.m_ConnectFields.m_LANG = "EN";
        rfc.Open();
        rfc.GetAttributes();
        rfc.VerifyRelease();
        std::printf("logon %s on %s, release %s, kernel %s\n", S(rfc.m_RfcAttributesRecord.m_SYSID).c_str(),
                    S(rfc.m_RfcAttributesRecord.m_PARTNER_HOST).c_str(), S(rfc.m_release).c_str(),
                    S(rfc.m_RfcAttributesRecord.m_KERNEL_REL).c_str());
        rfc.RfcPing();
        CTime clock = rfc.GetHostClock();
        std::printf("collector clock %s %s (%s)\n", FmWorkloadReader::Date(clock).c_str(),
                    FmWorkloadReader::Time(clock).c_str(), S(rfc.m_GetParameterParams.m_FP_LASTCOLLWRT).c_str());
        FmWorkloadReader::Preset(rfc.m_SapwlStatrecReadFileParams);
        FmWorkloadReader reader(rfc, clock - CTimeSpan(0, 0, 15, 0));
        for (int w = 0; w < windows; ++w) {
            std::vector<FmWorkloadReader::Step> steps;
            CTime from = reader.NextStart();
            reader.Read([&](const FmWorkloadReader::Step& s) { steps.push_back(s); });
            std::printf("window %s%s to %s%s: %zu steps, continue at %s\n", FmWorkloadReader::Date(from).c_str(),
                        FmWorkloadReader::Time(from).c_str(),
                        FmWorkloadReader::Date(reader.NextStart() - CTimeSpan(0, 0, 0, 1)).c_str(),
                        FmWorkloadReader::Time(reader.NextStart() - CTimeSpan(0, 0, 0, 1)).c_str(), steps.size(),
                        S(reader.ContinueRecordNo()).c_str());
            if (!quiet)
                for (const auto& s : steps) {
                    int count = 0;
                    const RfcMemberInfo* m = MembersOf(s.background, count);
                    std::printf("%s", s.background ? "B" : "N");
                    for (int i = 0; i < count; ++i) {
                        std::string v = S(s.values[static_cast<size_t>(i)]);
                        if (v != "-1" && !Trim(v).empty()) std::printf(" %s=%s", m[i].name, v.c_str());
                    }
                    std::printf("\n");
                }
            if (verify) differences += Verify(sim, target->instance, steps);
            total += static_cast<unsigned>(steps.size());
            sim.Control("advance 600");
        }
        rfc.Close();
    } catch (CException* e) {
        CString text;
        GetExceptionMessage(e, text);
        std::printf("failed: %s\n", static_cast<LPCTSTR>(text));
        e->Delete();
        return 1;
    }
    std::printf("%u steps read%s\n", total,
                verify ? (differences ? ", DIFFERENCES FOUND" : ", every member as served") : "");
    return differences ? 1 : 0;
}
