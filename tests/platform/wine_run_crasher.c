/* A Windows program that crashes in a function of its own, reading through a small offset from a
   null pointer: scripts/wine-run's output of a crash must name the function. */
#include <stdio.h>

__declspec(noinline) int CrashesInANamedFunction(const volatile char* record)
{
    return record[0x146];
}

int main(int argc, char** argv)
{
    (void)argv;
    printf("about to crash\n");
    fflush(stdout);
    /* argc is never 0 here: the compiler cannot know the pointer is null */
    return CrashesInANamedFunction(argc > 0 ? (const volatile char*)0 : (const volatile char*)argv);
}
