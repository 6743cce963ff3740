// A fixture whose suite shares one simulator, started on Suite::kLandscape (a path relative to
// the simulator's landscape folder; the capture landscape unless the suite names another) and
// cleared before each test. Its tests are skipped with the reason when the simulator cannot be
// started. Each suite class gets its own simulator.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "CaptureDriver.h"
#include "FmRequestClasses.h"
#include "SapSimProcess.h"

namespace captest {

template <class Suite>
class CaptureSimSuite : public ::testing::Test {
public:
    static constexpr const char* kLandscape = "../../capture/landscapes/capture.txt";

protected:
    static void SetUpTestSuite()
    {
        FmLinkRequestClasses();
        sim = new qeltest::SapSimProcess;
        if (!sim->Start(Suite::kLandscape, startError)) {
            delete sim;
            sim = nullptr;
        }
    }
    static void TearDownTestSuite()
    {
        delete sim;
        sim = nullptr;
    }
    void SetUp() override
    {
        if (sim == nullptr)
            GTEST_SKIP() << startError;
        ASSERT_EQ("OK", sim->Control("clear"));
    }
    // A capture driver's line to the suite's simulator.
    static CaptureDriver::Control Control()
    {
        return [](const std::string& c) { return sim->Control(c); };
    }

    static qeltest::SapSimProcess* sim;
    static std::string startError;
};

template <class Suite>
qeltest::SapSimProcess* CaptureSimSuite<Suite>::sim = nullptr;
template <class Suite>
std::string CaptureSimSuite<Suite>::startError;

}  // namespace captest
