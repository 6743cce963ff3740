/*
 * Runs CSocket over loopback through transfers, connects, time-outs, cancelled waits and calls on
 * a closed socket. Most tests build a Listener, accept on a peer thread and drive the client on
 * the test thread, since both ends block. Where a client has to wait for nothing, the peer holds
 * its connection open until an atomic done flag is set, so that flag must be set before the peer
 * is joined. The error code is read after the failing call and on the same thread, and loose time
 * limits show which event ended a wait.
 */
#include <afxsock.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so a change of the system time during a wait cannot upset the
// limits.
long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A listening socket on a free loopback port.
struct Listener {
    CSocket socket;
    UINT port = 0;
    Listener() {
        // The checks are EXPECT because gtest's ASSERT macros return from the function, which a
        // constructor does not allow. A failed set-up therefore shows up again in the test that
        // uses the listener.
        EXPECT_TRUE(AfxSocketInit());
        // Port 0 lets the system choose a free port; GetSockName below reads back the number that
        // clients must connect to.
        EXPECT_TRUE(socket.Create(0, 1, "127.0.0.1")) << CAsyncSocket::GetLastError();
        EXPECT_TRUE(socket.Listen());
        std::string address;
        EXPECT_TRUE(socket.GetSockName(address, port));
        EXPECT_EQ("127.0.0.1", address);
    }
};

// Loops because a stream may hand over the data in pieces of any size. It stops early on 0 (peer
// closed) or SOCKET_ERROR, so a result shorter than want means the stream ended or failed. The
// result can also be longer than want, as each call asks for a full buffer.
std::string ReceiveAll(CSocket& s, size_t want) {
    std::string got;
    std::vector<char> buffer(65536);
    while (got.size() < want) {
        int n = s.Receive(buffer.data(), static_cast<int>(buffer.size()));
        if (n <= 0)
            break;
        got.append(buffer.data(), static_cast<size_t>(n));
    }
    return got;
}

TEST(CSocketTest, BlockingExchangeWithLocalServer) {
    Listener server;
    // Large enough that sends must wait for the peer to drain its buffer.
    std::string payload(4 * 1024 * 1024, '\0');
    // The product alone repeats every 256 bytes; the shifted term changes every 512, so lost or
    // swapped blocks show up. For example byte 0 is 0, while byte 512 is (67072 ^ 1) cut to 8
    // bits, which is 1.
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>((i * 131) ^ (i >> 9));

    std::string serverGot;
    std::thread peer([&] {
        CSocket conn;
        ASSERT_TRUE(server.socket.Accept(conn));
        serverGot = ReceiveAll(conn, payload.size());
        const char reply[] = "250 received\r\n";
        // The terminating zero is left out: 14 bytes go over the wire, the same 14 the client asks
        // ReceiveAll for.
        EXPECT_EQ(static_cast<int>(sizeof reply - 1), conn.Send(reply, sizeof reply - 1));
        conn.Close();
    });

    CSocket client;
    ASSERT_TRUE(client.Create());
    ASSERT_TRUE(client.Connect("127.0.0.1", server.port)) << CSocket::GetLastError();
    // One Send call must report all 4 MiB as sent. It can only finish while the peer is reading,
    // which is why the peer needs its own thread.
    EXPECT_EQ(static_cast<int>(payload.size()), client.Send(payload.data(), static_cast<int>(payload.size())));
    char reply[64] = {};
    std::string got = ReceiveAll(client, 14);
    EXPECT_EQ("250 received\r\n", got);
    EXPECT_EQ(0, client.Receive(reply, sizeof reply)) << "peer closed: end of stream";
    // The join comes before serverGot is read, as the peer thread writes that string.
    peer.join();
    EXPECT_TRUE(serverGot == payload);
}

TEST(CSocketTest, ConnectsByHostName) {
    Listener server;
    std::thread peer([&] {
        CSocket conn;
        EXPECT_TRUE(server.socket.Accept(conn));
        conn.Send("x", 1);
    });
    CSocket client;
    ASSERT_TRUE(client.Create());
    ASSERT_TRUE(client.Connect("localhost", server.port)) << CSocket::GetLastError();
    char c = 0;
    EXPECT_EQ(1, client.Receive(&c, 1));
    EXPECT_EQ('x', c);
    peer.join();
}

TEST(CSocketTest, ConnectFailures) {
    ASSERT_TRUE(AfxSocketInit());
    UINT closedPort;
    {
        // Takes a port the system has just given out and lets the listener go out of scope, which
        // leaves a number that nobody is expected to listen on.
        Listener gone;
        closedPort = gone.port;
    }
    struct Case {
        const char* host;
        UINT port;
        int error;
    } cases[] = {
        {"127.0.0.1", closedPort, WSAECONNREFUSED},
        {"no-such-host.invalid", 25, WSAHOST_NOT_FOUND},
        {"", 25, WSAEINVAL},
    };
    for (const Case& c : cases) {
        CSocket client;
        client.SetTimeOut(5000);
        ASSERT_TRUE(client.Create());
        Clock::time_point start = Clock::now();
        EXPECT_FALSE(client.Connect(c.host, c.port)) << c.host;
        int error = CSocket::GetLastError();
        if (c.error == WSAHOST_NOT_FOUND) // resolvers differ in how they say "no such name"
            EXPECT_TRUE(error == WSAHOST_NOT_FOUND || error == WSANO_DATA || error == WSATRY_AGAIN) << error;
        else
            EXPECT_EQ(c.error, error) << c.host;
        // The limit of 4000 ms is below the 5000 ms time-out, so passing it shows that the connect
        // failed by itself and did not wait the time-out through.
        if (c.error != WSAHOST_NOT_FOUND) { // name look-up time is the resolver's
            EXPECT_LT(MsSince(start), 4000) << c.host;
        }
        EXPECT_STRNE("", AfxSocketErrorText(error)) << error;
    }
}

TEST(CSocketTest, ReceiveTimesOutAgainstSilentServer) {
    Listener server;
    std::atomic<bool> done{false};
    std::thread peer([&] {
        CSocket conn;
        EXPECT_TRUE(server.socket.Accept(conn));
        while (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    CSocket client;
    ASSERT_TRUE(client.Create());
    ASSERT_TRUE(client.Connect("127.0.0.1", server.port));
    client.SetTimeOut(300);
    char buffer[16];
    Clock::time_point start = Clock::now();
    EXPECT_EQ(SOCKET_ERROR, client.Receive(buffer, sizeof buffer));
    long long took = MsSince(start);
    EXPECT_EQ(WSAETIMEDOUT, CSocket::GetLastError());
    // The lower limit proves that the call really waited; it sits 50 ms under the time-out to
    // allow for coarse timers.
    EXPECT_GE(took, 250);
    EXPECT_LT(took, 3000);
    EXPECT_FALSE(client.IsBlocking());
    done = true;
    peer.join();
}

TEST(CSocketTest, AcceptTimesOutWithoutClient) {
    Listener server;
    server.socket.SetTimeOut(200);
    CSocket conn;
    Clock::time_point start = Clock::now();
    // Nobody connects to this listener, so only the 200 ms time-out can end the call.
    EXPECT_FALSE(server.socket.Accept(conn));
    EXPECT_EQ(WSAETIMEDOUT, CSocket::GetLastError());
    EXPECT_LT(MsSince(start), 3000);
}

TEST(CSocketTest, CancelFromAnotherThreadEndsWaitAtOnce) {
    Listener server;
    std::atomic<bool> done{false};
    std::thread peer([&] {
        CSocket conn;
        EXPECT_TRUE(server.socket.Accept(conn));
        while (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    CSocket client;
    ASSERT_TRUE(client.Create());
    ASSERT_TRUE(client.Connect("127.0.0.1", server.port));
    client.SetTimeOut(30000);
    std::thread canceller([&] {
        // The cancel has to land inside the wait. One sent earlier would be kept for the next
        // call, which is a different case, tested below.
        while (!client.IsBlocking())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        client.CancelBlockingCall();
    });
    char buffer[16];
    Clock::time_point start = Clock::now();
    EXPECT_EQ(SOCKET_ERROR, client.Receive(buffer, sizeof buffer));
    EXPECT_EQ(WSAEINTR, CSocket::GetLastError());
    // Far below the 30 s time-out, so the cancel must be what ended the wait.
    EXPECT_LT(MsSince(start), 3000);
    canceller.join();
    done = true;
    peer.join();
}

TEST(CSocketTest, CancelBeforeTheCallEndsTheNextWaitOnlyOnce) {
    Listener server;
    std::atomic<bool> done{false};
    std::thread peer([&] {
        CSocket conn;
        EXPECT_TRUE(server.socket.Accept(conn));
        while (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        conn.Send("y", 1);
    });
    CSocket client;
    ASSERT_TRUE(client.Create());
    ASSERT_TRUE(client.Connect("127.0.0.1", server.port));
    client.SetTimeOut(30000);
    // No call is in progress here. The cancel is remembered and makes the next wait fail with
    // WSAEINTR, after which the socket works as before.
    client.CancelBlockingCall();
    char c = 0;
    Clock::time_point start = Clock::now();
    EXPECT_EQ(SOCKET_ERROR, client.Receive(&c, 1));
    EXPECT_EQ(WSAEINTR, CSocket::GetLastError());
    EXPECT_LT(MsSince(start), 1000);
    // The peer sends its byte only after this, so the first Receive had no data that could have
    // competed with the cancel.
    done = true;
    EXPECT_EQ(1, client.Receive(&c, 1)) << "the cancel is used up";
    EXPECT_EQ('y', c);
    peer.join();
}

// A socket whose wait hook cancels the call: how a caller polls its own stop condition.
class StoppableSocket : public CSocket {
public:
    // Both members are atomic because the stopper thread sets stop and reads pending while the
    // hook runs on the waiting thread.
    std::atomic<bool> stop{false};
    std::atomic<int> pending{0};

protected:
    // Runs on the thread that is blocked, so the cancel is issued from inside the wait it is meant
    // to end. The base hook is still called and its result handed back.
    BOOL OnMessagePending() override {
        ++pending;
        if (stop)
            CancelBlockingCall();
        return CSocket::OnMessagePending();
    }
};

TEST(CSocketTest, WaitHookRunsWhileBlockedAndCanCancel) {
    Listener server;
    std::atomic<bool> done{false};
    std::thread peer([&] {
        CSocket conn;
        EXPECT_TRUE(server.socket.Accept(conn));
        while (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    StoppableSocket client;
    ASSERT_TRUE(client.Create());
    ASSERT_TRUE(client.Connect("127.0.0.1", server.port));
    // Longer than the stopper's longest polling, nominally 1500 x 10 ms = 15 s, after which it
    // sets stop in any case.
    client.SetTimeOut(20000);
    Clock::time_point stoppedAt;
    std::thread stopper([&] {
        // Asks for the stop once the hook has run a few times in the call, however late the call
        // began; the client's own time-out ends the wait if it never does.
        for (int i = 0; i < 1500 && client.pending < 3; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Taken before stop is set, so the measured span covers the whole reaction; it is read
        // only after the join.
        stoppedAt = Clock::now();
        client.stop = true;
    });
    char c;
    EXPECT_EQ(SOCKET_ERROR, client.Receive(&c, 1));
    EXPECT_EQ(WSAEINTR, CSocket::GetLastError());
    stopper.join();
    EXPECT_LT(MsSince(stoppedAt), 3000) << "the hook's cancel ends the wait at its next slice";
    EXPECT_GE(client.pending, 3) << "hook runs every slice";
    done = true;
    peer.join();
}

TEST(CSocketTest, SendToClosedPeerFailsWithoutSignal) {
    Listener server;
    std::thread peer([&] {
        CSocket conn;
        EXPECT_TRUE(server.socket.Accept(conn));
        conn.Close();
    });
    CSocket client;
    ASSERT_TRUE(client.Create());
    ASSERT_TRUE(client.Connect("127.0.0.1", server.port));
    // Joining first makes sure the peer has closed its end before any data is sent.
    peer.join();
    client.SetTimeOut(5000);
    std::string block(1 << 20, 'z');
    int result = 0;
    // The first sends may succeed, because TCP takes data into local buffers before the peer's
    // reset arrives. Up to 20 blocks of 1 MiB are tried until one fails.
    for (int i = 0; i < 20 && result != SOCKET_ERROR; ++i)
        result = client.Send(block.data(), static_cast<int>(block.size()));
    EXPECT_EQ(SOCKET_ERROR, result);
    int error = CSocket::GetLastError();
    EXPECT_TRUE(error == WSAECONNRESET || error == WSAECONNABORTED) << error;
}

TEST(CSocketTest, CallsOnClosedSocketFail) {
    ASSERT_TRUE(AfxSocketInit());
    CSocket s;
    char c;
    // The socket has not been created yet, so each of these three calls must fail at once instead
    // of waiting.
    EXPECT_EQ(SOCKET_ERROR, s.Receive(&c, 1));
    EXPECT_EQ(SOCKET_ERROR, s.Send("a", 1));
    EXPECT_FALSE(s.Connect("127.0.0.1", 25));
    ASSERT_TRUE(s.Create());
    EXPECT_FALSE(s.Create()) << "already created";
    s.Close();
    // A second Close must do no harm and leave the handle at INVALID_SOCKET.
    s.Close();
    EXPECT_EQ(INVALID_SOCKET, s.m_hSocket);
}

} // namespace
