#pragma once
// What the timed controls' tests share: a game timer whose game and real
// times the test sets, registered for the fixture's life over the window
// fixture's own, and windows read from screen files and placed on the screen.

#include <string>
#include <vector>

#include "tests/support/RegistrySlot.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"
#include "tests/support/UIFakes.h"
#include "tests/ui/window/ContainerTestSupport.h"
#include "ui/window/ElementClasses.h"

class CSettableGameTimer : public CFakeGameTimer {
public:
    Milliseconds GetGameTime() override { return nGameTime; }

    Milliseconds nGameTime = 0;
};

class CTimedFixture : public CWindowFixture {
protected:
    CTimedFixture() { AddUIModuleClasses(); }

    // A window of the class read from `xml` (a "base" element) and placed
    // on the screen; held by the fixture.
    template <class I>
    I* ReadWindow(int classID, const std::string& xml) {
        I* window = CreateCommonObject<I>(classID);
        EXPECT_NE(window, nullptr);
        return window != nullptr ? Read(window, xml) : nullptr;
    }
    // The same for a new window (count 0) the test made.
    template <class W>
    W* Read(W* window, const std::string& xml) {
        vHeld.emplace_back(window);
        ReadTree(xml, [&](IDataTree* tree) { window->SerializeTree(tree); });
        window->Reposition(&SCREEN);
        return window;
    }
    // One quad of "ui\window" over the whole window and, unless null, the
    // text; W shows its states to the test.
    template <class W>
    void GiveLook(W* window, const wchar_t* text) {
        CUIWindowSubState& normal = window->vStates[0].subStates[UI_APPEARANCE_NORMAL];
        normal.texture = Texture("ui\\window");
        normal.subRects.resize(1);
        window->FitSubRectsToWindow();
        if (text == nullptr)
            return;
        window->PrepareTextObjects();
        window->SetStateText(0, text);
    }

    // The window that those bytes hold, held by the fixture; null when none.
    IUIElement* LoadedWindow(const Bytes& bytes) { return CWindowFixture::LoadedWindow(bytes, vHeld); }

    CRefPtr<CSettableGameTimer> pTimer = new CSettableGameTimer;
    CRegistrySlot oTimerSlot{SINGLETON_GAME_TIMER, pTimer.Get()};
    std::vector<COwnerPtr<IUIElement>> vHeld;
};
