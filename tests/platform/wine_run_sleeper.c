/* A Windows program that waits in a function of its own for a few minutes (its test ends it sooner):
   scripts/wine-run's report on a program still running must show where it waits, by the function's
   name, also on a machine so busy that the report takes a minute. */
#include <windows.h>

__declspec(noinline) void WaitsInANamedFunction(HANDLE event)
{
    WaitForSingleObject(event, 200000);
}

int main(void)
{
    HANDLE event = CreateEventA(NULL, TRUE, FALSE, NULL);
    WaitsInANamedFunction(event);
    return 0;
}
