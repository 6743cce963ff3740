// After Stop no set-up may run: a set-up clears the cancel event, so a server-list refresh
// that is still under way would otherwise bring a stopped thread back to life.
#include <gtest/gtest.h>

#include "CCollectorException.h"
#include "CHostThread.h"
#include "CInstanceThread.h"
#include "CaptureTestUtil.h"
#include "FakeRfc.h"

namespace thread_stop_test {

using namespace captest;

namespace {

bool Set(HANDLE event)
{
    return ::WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
}

TEST(ThreadStop, NoSetUpAfterStop)
{
    std::string dir = ScratchDir("nosetup");
    {
        CHostThread host("hostA", dir.c_str());
        host.Start();
        host.Stop(1000);
        CFakeRfc* late = new CFakeRfc;
        host.AddConnection("hostA_C11_00", late);  // dropped, and freed
        EXPECT_FALSE(host.HasConnection("hostA_C11_00"));
    }
    {
        CInstanceThread inst("hostA_C11_00", "hostA", dir.c_str());
        inst.Start();
        EXPECT_TRUE(inst.Stop(1000));
        bool canceled = false;
        try {
            inst.SetUp();
        } catch (CCollectorException* e) {
            canceled = e->GetReason() == "processing canceled.";
            e->Delete();
        }
        EXPECT_TRUE(canceled);
        EXPECT_TRUE(Set(inst.m_hCancel));
        EXPECT_TRUE(Set(inst.m_hIdle));
    }
}

}  // namespace

}  // namespace thread_stop_test
