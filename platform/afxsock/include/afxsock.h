// Sockets of the class layer: CAsyncSocket, CSocket and AfxSocketInit.
#pragma once

#include "qelafx/sockdefs.h"
#include "qelafx/asyncsocket.h"
#include "qelafx/socket.h"

// Starts the socket layer once per process (Winsock 2.2 on Windows). Returns FALSE when the
// platform's socket layer cannot be started.
BOOL AfxSocketInit(WSAData* lpwsaData = NULL);
