// Stands in for the Reredav in the Collector's end-to-end test: a program named reredav.exe that
// notes, beside itself in "started.txt", that it was started and with which command line.
#include <windows.h>

#include <cstdio>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string note = path;
    note = note.substr(0, note.find_last_of('\\') + 1) + "started.txt";
    if (FILE* f = std::fopen(note.c_str(), "w")) {
        std::fprintf(f, "started [%s]\n", commandLine ? commandLine : "");
        std::fclose(f);
    }
    return 0;
}
