// The host record (host.col) describes each host from the connection that brought it up and
// sampled it, also when the host's first instance never came up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaptureDriver.h"
#include "CaptureSimSuite.h"
#include "CaptureTestUtil.h"
#include "reduction/SessionRecords.h"

namespace capture_host_record_test {

using namespace captest;
namespace host = qel::reduction::tagHOST_CTL;

namespace {

class CaptureHostRecord : public CaptureSimSuite<CaptureHostRecord> {
public:
    static constexpr const char* kLandscape = "../../capture/landscapes/hostrecord.txt";
};

// Reads a text field of the record that starts at byte "at". The text ends at the first NUL; where
// the field is filled to its full width, find gives npos and substr keeps all of it.
std::string TextAt(const std::vector<unsigned char>& b, std::size_t at, const qel::reduction::Field& f)
{
    const std::string raw = Raw(b, at + f.offset, f.width);
    return raw.substr(0, raw.find('\0'));
}

// One instance of c32two is kept from logging on, yet the host must still be sampled and its
// record must be as complete as that of c32app, whose instances have no fault.
TEST_F(CaptureHostRecord, AHostWhoseFirstInstanceNeverCameUpIsDescribedByTheOneThatSampledIt)
{
    CaptureSettings settings;
    settings.dataDir = ScratchDir("hostrecord");
    settings.appServer = "c32app";
    settings.pickedHost = "c32app";
    // Set before Begin, so that already the first logon is refused, and without a "times" limit,
    // so that later attempts fail too.
    ASSERT_EQ("OK", sim->Control("fault c32two_C32_01 LOGON refuse"));
    CaptureDriver driver(settings, Control());
    std::string error;
    ASSERT_TRUE(driver.Begin(error)) << error;
    ASSERT_TRUE(driver.Minutes(3, error)) << error;
    const std::string dir = static_cast<LPCTSTR>(driver.Thread().SessionDirectory());
    driver.Stop();
    driver.WriteControlFiles();
    driver.End();
    // Without samples the host would not have been brought up through another instance, and the
    // record checks below would prove nothing.
    EXPECT_FALSE(ReadAll(dir + "c32two.cpu").empty()) << "the host was not sampled";

    const std::vector<unsigned char> records = ReadAll(dir + "host.col");
    // Exactly one record for each host. The search below steps by whole records and relies on this
    // length.
    ASSERT_EQ(2u * host::size, records.size());
    const struct {
        const char* name;
        const char* address;
    } hosts[] = {{"c32app", "127.0.4.60"}, {"c32two", "127.0.4.61"}};
    for (const auto& h : hosts) {
        SCOPED_TRACE(h.name);
        std::size_t at = 0;
        // The order of the records is not assumed. If the name is missing, "at" ends at the size
        // of the file and the assertion after the loop stops the test before anything is read past
        // the end.
        while (at < records.size() && TextAt(records, at, host::hostName) != h.name)
            at += host::size;
        ASSERT_LT(at, records.size()) << "no record";
        EXPECT_EQ(h.address, TextAt(records, at, host::ipAddress));
        // These texts need only be present; the offset in the message tells which one was empty.
        for (const qel::reduction::Field& f : {host::opSys, host::codePage, host::intType, host::floatType,
                                               host::machineId, host::timeZone})
            EXPECT_NE("", TextAt(records, at, f)) << "text field at " << f.offset;
        EXPECT_EQ(4, Le(records, at + host::cpuCount.offset, 4));
        // Zero would mean a figure that was never filled in or, for the two record counts, samples
        // that were not counted.
        for (const qel::reduction::Field& f : {host::memory, host::swap, host::cpuRecords, host::memRecords})
            EXPECT_GT(Le(records, at + f.offset, 4), 0) << "number field at " << f.offset;
    }
}

}  // namespace

}  // namespace capture_host_record_test
