// The KERNEL32 string helpers: a null pointer counts as an empty string, as on Windows.
#include <windows.h>

int WINAPI lstrlenA(LPCSTR s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

LPSTR WINAPI lstrcpyA(LPSTR target, LPCSTR source) {
    if (!target)
        return nullptr;
    std::strcpy(target, source ? source : "");
    return target;
}

LPSTR WINAPI lstrcpynA(LPSTR target, LPCSTR source, int maxLength) {
    if (!target || maxLength <= 0)
        return target;
    int i = 0;
    for (; source && i < maxLength - 1 && source[i]; ++i)
        target[i] = source[i];
    target[i] = '\0';
    return target;
}

LPSTR WINAPI lstrcatA(LPSTR target, LPCSTR source) {
    if (!target)
        return nullptr;
    std::strcat(target, source ? source : "");
    return target;
}
