// While a socket call waits on a thread that owns a window, that window is still painted and its
// timers still run.
#include <afxsock.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

// Plain ints are enough here: the window belongs to the test thread, so its procedure runs there,
// and the peer thread touches neither counter.
int g_paints = 0;
int g_timers = 0;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The BeginPaint and EndPaint pair validates the update region. Without it Windows would
        // go on producing WM_PAINT and the paint count would mean nothing.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        ++g_paints;
        return 0;
    }
    case WM_TIMER:
        ++g_timers;
        // Every tick makes the window dirty again, so paints keep coming for as long as timers are
        // dispatched.
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

TEST(CSocketPaintTest, WindowKeepsPaintingDuringBlockingReceive) {
    ASSERT_TRUE(AfxSocketInit());
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "QelPaintProbe";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowA("QelPaintProbe", "probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                              NULL, NULL, wc.hInstance, NULL);
    ASSERT_NE(nullptr, hwnd) << "needs a display";
    // Drain what creation queued so that only paints during the wait are counted.
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    g_paints = g_timers = 0;
    SetTimer(hwnd, 1, 30, NULL);

    CSocket listener;
    ASSERT_TRUE(listener.Create(0, 1, "127.0.0.1"));
    ASSERT_TRUE(listener.Listen());
    std::string address;
    UINT port = 0;
    ASSERT_TRUE(listener.GetSockName(address, port));
    std::atomic<bool> done{false};
    std::thread peer([&] {
        CSocket conn;
        EXPECT_TRUE(listener.Accept(conn));
        // Keeps the connection open, so that the client's Receive runs into its time-out and not
        // into end of stream.
        while (!done)
            Sleep(10);
    });

    CSocket client;
    ASSERT_TRUE(client.Create());
    ASSERT_TRUE(client.Connect("127.0.0.1", port));
    // A 600 ms wait has room for about 20 ticks of the 30 ms timer; asking for only 3 leaves slack
    // on a slow machine.
    client.SetTimeOut(600);
    InvalidateRect(hwnd, NULL, FALSE);
    char c;
    DWORD start = GetTickCount();
    EXPECT_EQ(SOCKET_ERROR, client.Receive(&c, 1));
    EXPECT_EQ(WSAETIMEDOUT, CSocket::GetLastError());
    EXPECT_LT(GetTickCount() - start, 3000u);
    EXPECT_GE(g_timers, 3) << "timer messages dispatched while waiting";
    EXPECT_GE(g_paints, 3) << "paint messages dispatched while waiting";

    KillTimer(hwnd, 1);
    DestroyWindow(hwnd);
    // Must come before the join, since the peer loops until it sees the flag.
    done = true;
    peer.join();
}

} // namespace
