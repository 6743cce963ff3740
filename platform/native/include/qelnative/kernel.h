// Native stand-in for the KERNEL32 calls used by portable code (declarations).
#pragma once
