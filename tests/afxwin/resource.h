// Resource ids of the window-layer tests.
#pragma once

// IDD_PAGE1 and IDD_PAGE2 are the dialog templates that the wizard test's pages pass to
// CPropertyPage.
#define IDD_DATA 100
#define IDD_PAGE1 101
#define IDD_PAGE2 102
#define IDB_CHECKER 110
#define IDI_TEST 111
#define IDR_CLOCK 112
#define IDC_NUMBER 1001
#define IDC_NAME 1002
#define IDC_CHOICE 1003
#define IDC_FLAG 1004
#define IDC_LIST 1005
#define IDC_SHORT 1006
#define IDC_PAGE1_EDIT 1010
#define IDC_PAGE2_EDIT 1020
// A string id, given to the CPropertySheet constructor as the caption.
#define IDS_SHEET_CAPTION 200
#define IDS_GREETING 201
