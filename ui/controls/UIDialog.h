#pragma once
// A container window that groups its children and adds nothing of its own.

#include "ui/window/MultipleWindow.h"

class CUIDialog : public CMultipleWindow {};
