#pragma once
// A container made of three children of its screen file: a step-back button
// (element identifier 1), a step-forward button (2) and a slider (3). It
// lays them out along the slider's axis, steps the slider by the button step
// on a press and then every 50 ms while the button is held, and reports the
// slider's position to its parent under its own element identifier every
// time, changed or not. Its button steps write the slider's position
// directly, so the slider itself reports nothing for them.
//
// The children are found once, after a screen file or a saved game, and
// each is taken only when it is of its expected class; without all three
// the layout, the steps and the reports do nothing. They are held by
// ordinary references, as the screen holds its message box: a child taken
// out of the list is emptied when nobody owns it, but never freed under the
// scroll bar.

#include <cstdint>

#include "base/RefCount.h"
#include "ui/IUIButton.h"
#include "ui/IUISlider.h"
#include "ui/window/MultipleWindow.h"

class CUISlider;

class CUIScrollBar : public CMultipleWindow {
public:
    // Chunks of the saved form; chunk 1 holds the container's own.
    static constexpr uint8_t CHUNK_CONTAINER = 1;
    static constexpr uint8_t CHUNK_BUTTON_STEP = 2;
    static constexpr uint8_t CHUNK_BACK_BUTTON = 3;
    static constexpr uint8_t CHUNK_FORWARD_BUTTON = 4;
    static constexpr uint8_t CHUNK_SLIDER = 5;

    static constexpr int BACK_BUTTON_ID = 1;
    static constexpr int FORWARD_BUTTON_ID = 2;
    static constexpr int SLIDER_ID = 3;
    // How long a held button waits between steps, in ms.
    static constexpr unsigned REPEAT_INTERVAL = 50;

    CUIScrollBar() = default;
    CUIScrollBar& operator=(CUIScrollBar&&) = default;

    // The container's keys, then "ButtonStep"; reading then finds the
    // children among the descendants.
    int SerializeTree(IDataTree* tree) override;
    // Chunk 1 the container, then the button step and the three children
    // as object references.
    int Serialize(IStructureSaver* saver) override;
    ~CUIScrollBar() override = default;
    // The held button's repeat; true while a button is held. The children
    // get no step of their own.
    bool Update(const unsigned* time) override;
    // The window's own rectangle as any window's, then the children's.
    void Reposition(const CTRect<float>* parent) override;
    // The slider's reports and the buttons' presses; the rest is the
    // container's.
    int ProcessMessage(SUIMessage* message) override;

    // The slider's operations; nothing without a slider.
    void SetMin(int value);
    void SetMax(int value);
    void SetStep(int value);
    void SetPosition(int value);
    // 0 without a slider.
    int GetPosition();
    int GetMax();
    void SetButtonStep(int value) { nButtonStep = value; }

protected:
    // The three children as windows, all or none.
    struct SParts {
        CSimpleWindow* back = nullptr;
        CSimpleWindow* forward = nullptr;
        CUISlider* slider = nullptr;
        explicit operator bool() const { return back != nullptr && forward != nullptr && slider != nullptr; }
    };
    SParts Parts();
    void FindChildren();
    // {UI_NOTIFY_POSITION_CHANGED, element identifier, slider's position}
    // to the parent.
    void Report(const SParts& parts);
    // One button step back or forward, then the report.
    void StepSlider(const SParts& parts, bool forward);
    // Gives the child its screen rectangle, position and size, whatever
    // its own anchoring, and fits its looks to the rectangle.
    void PlaceChild(CSimpleWindow* child, const CTRect<float>& rect, const CVec2& position,
                    const CVec2& size);
    // Whether the button shows its pressed look.
    static bool IsHeld(CSimpleWindow* button);

    CRefPtr<IUIButton> pBackButton;
    CRefPtr<IUIButton> pForwardButton;
    CRefPtr<IUISlider> pSlider;
    int nButtonStep = 1;
    unsigned nLastRepeatTime = 0;
};
