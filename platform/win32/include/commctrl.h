// The common controls (up-down, tab control), declared where Win32 programs include them from.
#pragma once

#include "windows.h"
