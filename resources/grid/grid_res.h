// Resource ids of the grid library's bitmaps and cursors.
#pragma once

#define IDB_GX_DROPDOWN 20028
#define IDB_GX_BUTTON 20211
// Check-box strips (3-D, flat) and the 3-D radio buttons.
#define IDB_GX_CHECKBOX3D 20024
#define IDB_GX_CHECKBOX 20026
#define IDB_GX_RADIO3D 20019
// The calculator button of the currency edit.
#define IDB_GX_CALCULATOR 20036

// The cursors the grid shows over its parts.
#define IDC_GX_COLRESIZE 20190
#define IDC_GX_ROWRESIZE 20191
#define IDC_GX_HIDDENCOL 20192
#define IDC_GX_HIDDENROW 20193
#define IDC_GX_DRAGSELECTION 20194
#define IDC_GX_SELECTCOL 20195
#define IDC_GX_SELECTROW 20196
#define IDC_GX_FILL 20209
