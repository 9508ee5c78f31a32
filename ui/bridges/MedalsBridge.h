#pragma once
// The medals grid's bridge: the container's slots and no more.

#include "ui/IUIContainer.h"
#include "ui/bridges/UIContainerBridge.h"
#include "ui/controls/objectives/UIMedals.h"

class CUIMedalsBridge : public CTUIContainerBridge<IUIContainer, CUIMedals> {};
