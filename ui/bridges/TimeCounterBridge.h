#pragma once
// The time counter's bridge: the element's slots, nothing of its own.

#include "ui/IUITimeCounter.h"
#include "ui/bridges/UIBridge.h"
#include "ui/controls/timed/UITimeCounter.h"

class CUITimeCounterBridge : public CTUIBridge<IUITimeCounter, CUITimeCounter> {};
