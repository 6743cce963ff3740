/* Starts the Wine desktop and keeps it in use until the Wine session is torn down.
 * Wine starts the desktop process (explorer.exe /desktop) from the first program that needs it and
 * hands it that program's standard error. The desktop outlives the program while others use it, so
 * a test runner waiting for the program's output to close waits until its time-out. Started from
 * scripts/with-wine with its streams on /dev/null, this program is the one that starts the desktop,
 * and as long as it runs the desktop never closes and is never started again by a test.
 * A desktop window alone does not prove the desktop usable: Wine waits 10 s for the desktop process
 * to be ready, and on a loaded machine it may take longer. A process that looks for the display
 * driver before the desktop process has named it gets none for good ("The explorer process failed
 * to start"): every window it creates fails. So the holder creates a window of its own first; when
 * that fails it exits with 2 and the caller starts another one once the desktop is ready.
 * Usage: wine-desktop-holder.exe READY-FILE   (created once a window could be created) */
#include <windows.h>

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    HANDLE h;
    HWND hProbe;
    (void)hPrevInstance;
    (void)nCmdShow;
    if (GetDesktopWindow() == NULL)
        return 1;
    hProbe = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, NULL, NULL, hInstance, NULL);
    if (hProbe == NULL)
        return 2;
    DestroyWindow(hProbe);
    h = CreateFileA(lpCmdLine, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    Sleep(INFINITE);
    return 0;
}
