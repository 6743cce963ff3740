/* A Windows program that waits in a function of its own for a minute: scripts/wine-run's report on a
   program still running must show where it waits, by the function's name. */
#include <windows.h>

__declspec(noinline) void WaitsInANamedFunction(HANDLE event)
{
    WaitForSingleObject(event, 60000);
}

int main(void)
{
    HANDLE event = CreateEventA(NULL, TRUE, FALSE, NULL);
    WaitsInANamedFunction(event);
    return 0;
}
