// Resource ids of the grid library's bitmaps.
#pragma once

#define IDB_GX_DROPDOWN 20028
#define IDB_GX_BUTTON 20211
