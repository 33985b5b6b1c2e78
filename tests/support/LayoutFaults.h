#pragma once
#include <windows.h>
#include <string>
#include <vector>

// What is wrong with how a window of ours lays out its controls, checked by measure, not by eye: each shown
// control whose text, measured with GetTextExtentPoint32W in the control's own font, does not fit its box;
// each two shown sibling controls that overlap; each control that runs out of its parent. Empty when nothing
// is wrong.
std::vector<std::string> LayoutFaults(HWND window);
