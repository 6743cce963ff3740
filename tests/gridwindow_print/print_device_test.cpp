// The print device's archive form without a printer: each mix of printer blocks stores and loads
// back to the same blocks and bytes, and a damaged archive (cut short anywhere, a schema of its
// own, a block that lies about its sizes) fails with its cause and leaves the device's printer
// as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../gridcore/ArchiveBytes.h"
#include "../gridfeatures/FeatureFixture.h"
#include "CGXPrintDevice.h"

namespace print_device_test {

namespace {

using namespace gridtest;

// DEVNAMES: driver at 8, device at 17, output at 32.
Bytes Names(const std::string& device)
{
    Bytes b;
    Put16(b, 8), Put16(b, 17), Put16(b, 32), Put16(b, 1);
    const std::string names = std::string("wineps.d", 8) + '\0' + device;
    b.insert(b.end(), names.begin(), names.end());
    b.resize(32, 0);
    const std::string out = "FILE:";
    b.insert(b.end(), out.begin(), out.end());
    b.push_back(0);
    return b;
}

// DEVMODE: a device name, dmSize 48 at byte 36 and 4 bytes of driver data behind it.
Bytes Mode(unsigned char mark)
{
    Bytes b(52, mark);
    b[36] = 48, b[37] = 0;
    b[38] = 4, b[39] = 0;
    return b;
}

Bytes Archive(const Bytes& names, const Bytes& mode)
{
    Bytes b;
    Put16(b, 1);
    Put32(b, names.size());
    b.insert(b.end(), names.begin(), names.end());
    Put32(b, mode.size());
    b.insert(b.end(), mode.begin(), mode.end());
    return b;
}

const unsigned char* Data(const Bytes& b) { return b.empty() ? nullptr : b.data(); }

void Set(CGXPrintDevice& device, const Bytes& names, const Bytes& mode)
{
    device.SetDeviceInfo(Data(names), (DWORD)names.size(), Data(mode), (DWORD)mode.size());
}

bool Holds(CGXPrintDevice& device, const Bytes& names, const Bytes& mode)
{
    return device.CompareDeviceInfo(Data(names), (DWORD)names.size(), Data(mode), (DWORD)mode.size()) != FALSE;
}

class PrintDeviceArchive : public FeatureTest {
protected:
    // What a device held before each load: another printer with both blocks.
    const Bytes oldNames = Names("Old"), oldMode = Mode(0x11);
};

TEST_F(PrintDeviceArchive, EachMixOfBlocksRoundTrips)
{
    const struct {
        const char* what;
        Bytes names, mode;
    } cases[] = {
        {"both blocks", Names("QEL PostScript"), Mode(0x5A)},
        {"names only", Names("P2"), {}},
        {"mode only", {}, Mode(0x22)},
        {"neither", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGXPrintDevice source;
        Set(source, c.names, c.mode);
        const Bytes stored = Store([&](CArchive& ar) { source.Serialize(ar); });
        EXPECT_EQ(stored, Archive(c.names, c.mode));

        CGXPrintDevice loaded;
        Set(loaded, oldNames, oldMode);
        Load(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
        EXPECT_TRUE(Holds(loaded, c.names, c.mode));
        EXPECT_EQ(loaded.m_hDevNames == nullptr, c.names.empty());
        EXPECT_EQ(loaded.m_hDevMode == nullptr, c.mode.empty());
        EXPECT_TRUE(loaded.IsSameDevice(source.m_hDevNames, source.m_hDevMode));
        EXPECT_EQ(Store([&](CArchive& ar) { loaded.Serialize(ar); }), stored);
    }
}

TEST_F(PrintDeviceArchive, DamagedArchivesFailAndKeepThePrinter)
{
    const Bytes good = Archive(Names("QEL PostScript"), Mode(0x5A));
    struct Case {
        std::string what;
        Bytes bytes;
        int cause;
    };
    std::vector<Case> cases;
    // Cut short anywhere: in the schema, a size or a block.
    for (size_t n = 0; n < good.size(); n++)
        cases.push_back({"cut at " + std::to_string(n), Bytes(good.begin(), good.begin() + n),
                         CArchiveException::endOfFile});
    Bytes schema = good;
    schema[0] = 2;
    cases.push_back({"schema 2", schema, CArchiveException::badSchema});
    Bytes offset = good;
    offset[6 + 2] = 200; // the device name's offset beyond the block
    cases.push_back({"name offset outside", offset, CArchiveException::badIndex});
    Bytes modeSize = good;
    modeSize[modeSize.size() - 52 + 38] = 40; // dmSize + dmDriverExtra beyond the block
    cases.push_back({"mode larger than its block", modeSize, CArchiveException::badIndex});
    Bytes huge;
    Put16(huge, 1), Put32(huge, 0xFFFFFFF0ul);
    cases.push_back({"size beyond reason", huge, CArchiveException::badIndex});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGXPrintDevice device;
        Set(device, oldNames, oldMode);
        const HGLOBAL hNames = device.m_hDevNames, hMode = device.m_hDevMode;
        EXPECT_EQ(ArchiveCause([&] { Load(c.bytes, [&](CArchive& ar) { device.Serialize(ar); }); }), c.cause);
        EXPECT_EQ(device.m_hDevNames, hNames);
        EXPECT_EQ(device.m_hDevMode, hMode);
        EXPECT_TRUE(Holds(device, oldNames, oldMode));
    }
}

} // namespace

}  // namespace print_device_test
