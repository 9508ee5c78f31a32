#pragma once
// A plain window used as a button; everything it does is the base window's.

#include "ui/window/SimpleWindow.h"

class CUIButton : public CSimpleWindow {};
