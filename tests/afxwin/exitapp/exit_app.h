// Shared by the exit-path program and its resources.
#pragma once

#define IDD_EXIT_DIALOG 100

// Exit code of the program when ExitInstance ran (the test checks for it).
#define EXIT_APP_CODE 42
