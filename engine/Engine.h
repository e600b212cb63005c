#pragma once
// The program's one engine reference: created on first use, dropped at shut-down or when
// opening a bank fails; the next use creates a fresh object.
#include "engine/clsRegEx.h"

com::Ptr<_clsRegEx>& Engine();
void DropEngine();
