#pragma once
// The objectives screen's bridge: the container's slots and no more.

#include "ui/IUIContainer.h"
#include "ui/bridges/UIContainerBridge.h"
#include "ui/controls/objectives/UIObjectiveScreen.h"

class CUIObjectiveScreenBridge : public CTUIContainerBridge<IUIContainer, CUIObjectiveScreen> {};
