// A test fixture that starts one sapsim for the whole test suite, points the RFC library at it
// before each test, and stops it after the suite. A suite without a simulator fails, except in
// the Windows build without a native sapsim binary, where it is skipped with the reason.
//
//   class MyTest : public qeltest::SapSimSuite<MyTest> {
//   public:
//       static constexpr const char* kLandscape = "basic.txt"; // tests/rfc/landscapes
//   };
//
// Each suite class gets its own simulator (the statics belong to the template instance). A
// suite that overrides SetUp calls SapSimSuite::SetUp first and returns when it skipped or failed.
#pragma once

#include "SapSimProcess.h"

#include <gtest/gtest.h>

#include <string>

namespace qeltest {

template <class Suite, class Base = ::testing::Test>
class SapSimSuite : public Base {
public:
    static void SetUpTestSuite() {
        sim_ = new SapSimProcess;
        reason_.clear();
        if (!sim_->Start(Suite::kLandscape, reason_)) {
            delete sim_;
            sim_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete sim_;
        sim_ = nullptr;
    }

protected:
    void SetUp() override {
        if (!sim_) {
#ifdef _WIN32
            if (SapSimProcess::Binary().empty()) GTEST_SKIP() << "skipped: " << reason_;
#endif
            FAIL() << "sapsim did not start: " << reason_;
        }
        sim_->UseRoutes();
    }
    // True when SetUp skipped or failed, so a derived SetUp stops.
    bool NoSim() const { return sim_ == nullptr || ::testing::Test::IsSkipped() || ::testing::Test::HasFailure(); }
    static std::string Control(const std::string& command) { return sim_->Control(command); }

    static SapSimProcess* sim_;
    static std::string reason_;
};

template <class Suite, class Base>
SapSimProcess* SapSimSuite<Suite, Base>::sim_ = nullptr;
template <class Suite, class Base>
std::string SapSimSuite<Suite, Base>::reason_;

} // namespace qeltest
