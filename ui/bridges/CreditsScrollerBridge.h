#pragma once
// The credits scroller's bridge: the element's slots, nothing of its own.

#include "ui/IUICreditsScroller.h"
#include "ui/bridges/UIBridge.h"
#include "ui/controls/timed/UICreditsScroller.h"

class CUICreditsScrollerBridge : public CTUIBridge<IUICreditsScroller, CUICreditsScroller> {};
