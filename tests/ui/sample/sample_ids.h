// Resource and control ids of the sample program, shared by its resources, its code and its test.
#pragma once

#define IDD_SAMPLE 200
#define IDD_SAMPLE_PAGE1 201
#define IDD_SAMPLE_PAGE2 202

#define IDC_COUNT 2001
#define IDC_APPLY 2002
#define IDC_COUNT_SHOWN 2003
#define IDC_START 2004
#define IDC_LIST 2005
#define IDC_NAME 2006
#define IDC_SAVE 2007
#define IDC_SAVED 2008
#define IDC_WIZARD 2009
#define IDC_WIZARD_RESULT 2010
#define IDC_AGE 2101
#define IDC_PAGE2_TEXT 2201

// Items the worker thread posts, one every 100 ms.
#define SAMPLE_WORKER_ITEMS 5
