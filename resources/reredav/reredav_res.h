// Resource ids of the Reredav, shared by reredav.rc and the C++ code.
#pragma once

// Splash bitmap, main dialog, pages and dialogs
#define IDB_SPLASH             101
#define IDD_REREDAV_DIALOG     102
#define IDD_MACHINE_PAGE       103
#define IDD_DIRECTORY_DIALOG   104
#define IDD_SAP_PAGE           105
#define IDS_INFORMATION_WIZARD 106
#define IDD_CUSTOMER_PAGE      107
#define IDD_QEL_PAGE           108
#define IDD_EMAIL_DIALOG       109
#define IDD_SEND_DIALOG        110

// Icon and the sending animation
#define IDR_MAINFRAME          128
#define IDR_SEND_AVI           129

// Main dialog
#define IDC_START_STOP         1000
#define IDC_DIRECTORY_CAPTION  1002
#define IDC_BAR_DIRECTORY      1003
#define IDC_FILE_CAPTION       1004
#define IDC_BAR_FILE           1006
#define IDC_BAR_COMPRESSION    1007
#define IDC_STATUS_LIST        1008

// Directory dialog
#define IDC_DIRECTORY          1009

// Machine page: the grid's placeholder (window class "GXWND")
#define IDC_MACHINE_GRID       1010

// Customer page
#define IDC_CUST_COMPANY       1011
#define IDC_CUST_INDUSTRY      1012
#define IDC_CUST_ADDRESS1      1013
#define IDC_CUST_ADDRESS2      1014
#define IDC_CUST_CITYSTATEZIP  1015
#define IDC_CUST_COUNTRY       1016
#define IDC_CUST_CONTACT       1017
#define IDC_CUST_TELEPHONE     1018
#define IDC_CUST_EMAIL         1019

// Sales representative page
#define IDC_QEL_NAME           1020
#define IDC_QEL_ADDRESS1       1021
#define IDC_QEL_ADDRESS2       1022
#define IDC_QEL_CITYSTATEZIP   1023
#define IDC_QEL_COUNTRY        1024
#define IDC_QEL_TELEPHONE      1025
#define IDC_QEL_EMAIL          1026
#define IDC_QEL_REASON         1027
#define IDC_QEL_SIZING         1028

// SAP page
#define IDC_SAP_SID            1029
#define IDC_SAP_RELEASE        1030
#define IDC_SAP_DBNAME         1031
#define IDC_SAP_INSTALLED      1032
#define IDC_SAP_USERS          1033
#define IDC_SAP_DBRELEASE      1034
#define IDC_SAP_DBSIZE         1035
#define IDC_SAP_NETWORK        1036
#define IDC_SAP_KERNEL64       1039
#define IDC_SAP_DATABASE64     1040

// E-mail dialog
#define IDC_SMTP_SERVER        1037
#define IDC_SMTP_FROM          1038

// Sending dialog
#define IDC_SEND_ANIMATE       1001
#define IDC_SEND_STATUS        1005
