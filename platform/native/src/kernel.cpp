// Native implementations of the kernel calls declared in qelnative/kernel.h.
#include <windows.h>
