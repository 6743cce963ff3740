// sapsim: the simulated SAP R/3 landscape. Usage:
//   sapsim --landscape FILE [--port N] [--ready-file PATH] [--lifetime SECONDS]
// Prints "routes ..." and "control ..." lines when it listens (also into the ready file).
#include "sapsim/SimServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A parent such as Wine hands us its own descriptors (its server connection, the pipes of the
// test runner): close them, or a runner that waits for its pipes to end would wait for us.
void CloseInherited() {
    for (int fd = 3; fd < 1024; ++fd) ::close(fd);
}

void DetachStdio() {
    int null = ::open("/dev/null", O_RDWR);
    if (null < 0) return;
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    if (null > 2) ::close(null);
}

} // namespace

int main(int argc, char** argv) {
    CloseInherited();
    std::string landscape_path, ready_file;
    int port = 0, lifetime = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--landscape") landscape_path = value();
        else if (a == "--port") port = std::atoi(value().c_str());
        else if (a == "--ready-file") ready_file = value();
        else if (a == "--lifetime") lifetime = std::atoi(value().c_str());
        else {
            std::fprintf(stderr, "usage: sapsim --landscape FILE [--port N] [--ready-file PATH] [--lifetime S]\n");
            return 2;
        }
    }
    if (landscape_path.empty()) {
        std::fprintf(stderr, "sapsim: --landscape is required\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    sapsim::Landscape landscape;
    std::string error;
    if (!landscape.Load(landscape_path, error)) {
        std::fprintf(stderr, "sapsim: %s: %s\n", landscape_path.c_str(), error.c_str());
        return 1;
    }
    sapsim::SimServer server(landscape, sapsim::FunctionRegistry::Default());
    if (!server.Start(static_cast<uint16_t>(port), error)) {
        std::fprintf(stderr, "sapsim: %s\n", error.c_str());
        return 1;
    }
    std::string ready = "routes " + server.Routes() + "\ncontrol " + server.ControlAddress() + "\n";
    if (!ready_file.empty()) {
        // Written under another name and renamed, so a reader never sees half of it.
        std::string tmp = ready_file + ".tmp";
        FILE* f = std::fopen(tmp.c_str(), "wb");
        if (!f || std::fwrite(ready.data(), 1, ready.size(), f) != ready.size() || std::fclose(f) != 0 ||
            std::rename(tmp.c_str(), ready_file.c_str()) != 0) {
            std::fprintf(stderr, "sapsim: cannot write %s\n", ready_file.c_str());
            return 1;
        }
    }
    if (ready_file.empty())
        std::fputs(ready.c_str(), stdout);
    else
        DetachStdio(); // started by a test: nothing more to say, and no pipe held open
    std::fflush(stdout);
    server.Run(lifetime);
    std::fflush(stdout);
    // Connection threads may still be parked in a hang; leave without waiting for them.
    _exit(0);
}
