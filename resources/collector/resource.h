// Resource ids of the Collector, shared by collector.rc and the C++ code.
#pragma once

// Dialogs
#define IDD_COLLECTOR_DIALOG   102
#define IDD_LOGON_DIALOG       103
#define IDD_SAPOSCOL_DIALOG    104
#define IDD_CONNECTION_DIALOG  105
#define IDD_CUSTOMER_PAGE      107
#define IDD_QEL_PAGE           108
#define IDD_DBHOST_DIALOG      109
#define IDD_DIRECTORY_DIALOG   106

// Splash bitmap and application icon
#define IDB_SPLASH             111
#define IDR_MAINFRAME          128

// Strings
#define IDS_INFORMATION_WIZARD 110

// Animation shown while the connection test runs
#define IDR_CONNECT_AVI        129

// Main dialog
#define IDC_START_STOP         1001
#define IDC_MESSAGES           1002

// Data directory dialog
#define IDC_DIRECTORY          1009

// Progress dialog
#define IDC_CONNECTION_STATUS  1003
#define IDC_CONNECTION_ANIMATE 1002

// Logon dialog
#define IDC_APPSERVER          1004
#define IDC_DOMAIN             1005
#define IDC_SAPROUTER          1006
#define IDC_SYSTEMNUMBER       1007
#define IDC_CLIENT             1008
#define IDC_USER               1010
#define IDC_PASSWORD           1012
#define IDC_LANGUAGE           1014

// Collector-destination dialog
#define IDC_SAPOSCOL           1016

// Database-host dialog
#define IDC_DBHOSTS            1021

// Customer page
#define IDC_CUST_COMPANY       1009
#define IDC_CUST_INDUSTRY      1011
#define IDC_CUST_ADDRESS1      1013
#define IDC_CUST_ADDRESS2      1015
#define IDC_CUST_CITYSTATEZIP  1017
#define IDC_CUST_COUNTRY       1019
#define IDC_CUST_CONTACT       1020
#define IDC_CUST_TELEPHONE     1022
#define IDC_CUST_EMAIL         1023

// Sales representative page
#define IDC_QEL_REASON         1024
#define IDC_QEL_SIZING         1025
#define IDC_QEL_NAME           1026
#define IDC_QEL_ADDRESS1       1027
#define IDC_QEL_ADDRESS2       1028
#define IDC_QEL_CITYSTATEZIP   1029
#define IDC_QEL_COUNTRY        1030
#define IDC_QEL_TELEPHONE      1031
#define IDC_QEL_EMAIL          1032
