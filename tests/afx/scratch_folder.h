// A fresh folder under the temporary path for one test, removed with its files afterwards.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class ScratchFolder {
public:
    ScratchFolder() {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        static int counter = 0;
        // The process id keeps parallel test programs apart, the tick count separates runs that
        // get the same id, and the counter separates folders made within one tick. GetTempPathA
        // ends its path with a backslash, so none is added.
        m_path = std::string(temp) + "qelafx-" + std::to_string(GetCurrentProcessId()) + "-" +
                 std::to_string(GetTickCount()) + "-" + std::to_string(++counter);
        CreateDirectoryA(m_path.c_str(), nullptr);
    }
    ~ScratchFolder() { RemoveTree(m_path); }
    // A copy would remove the same folder a second time, while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // The path of a name inside the folder, with a Windows separator.
    std::string operator/(const std::string& name) const { return m_path + "\\" + name; }

private:
    static void RemoveTree(const std::string& folder) {
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                std::string name = data.cFileName;
                // Following ".." would carry the deletion up into the parent folder, and "." would
                // recurse without end.
                if (name == "." || name == "..")
                    continue;
                std::string path = folder + "\\" + name;
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    RemoveTree(path);
                } else {
                    // DeleteFileA fails on a read-only file, which would then keep the folder from
                    // being removed.
                    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileA(path.c_str());
                }
            } while (FindNextFileA(find, &data));
            // Closed before the removal below, since an open search keeps the folder in use.
            FindClose(find);
        }
        RemoveDirectoryA(folder.c_str());
    }

    std::string m_path;
};
