#pragma once
// Resource ID of the about window's banner bitmap; shared by the code and the resource script.
#define IDB_ABOUT_BANNER 300
