#pragma once
// Resource IDs shared by VNTRDir.rc and the windows.
#define IDI_VNTRDIR 1
#define IDB_SAVE 101
#define IDB_RELOAD 102
#define IDB_ADDCONTACT 103
#define IDB_ADDCARD 104
#define IDB_LOGO 110
