// Resource ids of the toolkit's own resources (toolkit.rc).
#pragma once

#define IDD_SEC_DIRSELECT 2000
#define IDS_SEC_NOCLOSE 20624
#define IDS_SEC_SELECTDIR 20625
