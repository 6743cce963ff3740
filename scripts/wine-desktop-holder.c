/* Starts the Wine desktop and keeps it in use until the Wine session is torn down.
 * Wine starts the desktop process (explorer.exe /desktop) from the first program that needs it and
 * hands it that program's standard error. The desktop outlives the program while others use it, so
 * a test runner waiting for the program's output to close waits until its time-out. Started from
 * scripts/with-wine with its streams on /dev/null, this program is the one that starts the desktop,
 * and as long as it runs the desktop never closes and is never started again by a test.
 * Usage: wine-desktop-holder.exe READY-FILE   (created once the desktop window exists) */
#include <windows.h>

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    HANDLE h;
    (void)hInstance;
    (void)hPrevInstance;
    (void)nCmdShow;
    if (GetDesktopWindow() == NULL)
        return 1;
    h = CreateFileA(lpCmdLine, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    Sleep(INFINITE);
    return 0;
}
