#pragma once
// The colour text scroll's bridge: the container's slots, then the log's own.

#include "ui/IUIColorTextScroll.h"
#include "ui/bridges/UIContainerBridge.h"
#include "ui/scroll/UIColorTextScroll.h"

class CUIColorTextScrollBridge : public CTUIContainerBridge<IUIColorTextScroll, CUIColorTextScroll> {
public:
    void AddColorText(const wchar_t* first, const wchar_t* second, int colours) override {
        AddEntry(first, second, colours);
    }
};
