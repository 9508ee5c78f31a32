#pragma once
// A plain window drawn as a track (its states) with an elevator on it. The
// position runs from the minimum to the maximum; the elevator's place on the
// track is measured from position 0, not from the minimum. A drag puts the
// position on the grid of the step, the arrow keys and the step messages
// move it by the key step, and every change goes to the parent as
// UI_NOTIFY_POSITION_CHANGED, once per new position.

#include <cstdint>

#include "base/Rect.h"
#include "base/RefCount.h"
#include "ui/window/SimpleWindow.h"

class CUISlider : public CSimpleWindow {
public:
    // Chunks of the saved form; chunk 1 holds the window's own.
    static constexpr uint8_t CHUNK_WINDOW = 1;
    static constexpr uint8_t CHUNK_MIN = 2;
    static constexpr uint8_t CHUNK_MAX = 3;
    static constexpr uint8_t CHUNK_POSITION = 4;
    static constexpr uint8_t CHUNK_STEP = 5;
    static constexpr uint8_t CHUNK_ELEVATOR_WIDTH = 6;
    static constexpr uint8_t CHUNK_WIDTH = 7;
    static constexpr uint8_t CHUNK_VERTICAL = 8;
    static constexpr uint8_t CHUNK_ELEVATOR_TEXTURE = 9;
    static constexpr uint8_t CHUNK_ELEVATOR_MAPS = 10;
    static constexpr uint8_t CHUNK_KEY_STEP = 11;
    static constexpr uint8_t CHUNK_LAST_REPORTED = 12;

    CUISlider() = default;
    CUISlider& operator=(CUISlider&&) = default;

    // The window's keys, then the slider's; the elevator's texture and its
    // texel map in the window's texture-and-map form.
    int SerializeTree(IDataTree* tree) override;
    int Serialize(IStructureSaver* saver) override;
    ~CUISlider() override = default;
    // The track, then the elevator while the minimum is below the maximum.
    void Visit(IUIVisitor* visitor) override;
    // Hover look and sound as a plain window; with the left button held the
    // position follows the point, inside the window or not.
    bool OnMouseMove(const CVec2* point, int buttons) override;
    // No pressed look and no press message: a press inside moves the
    // position to the point.
    bool OnButtonDown(const CVec2* point, int buttons) override;
    // Always taken.
    bool OnButtonUp(const CVec2* point, int buttons) override;
    // The arrow keys while visible.
    bool OnKey(int character, int key, bool down, int flags) override;
    // The two step messages; others as a plain window.
    int ProcessMessage(SUIMessage* message) override;

    void SetMin(int value);
    void SetMax(int value);
    void SetStep(int value) { nStep = value; }
    void SetPosition(int value);
    int GetPosition() const { return nPosition; }
    int GetMax() const { return nMax; }
    bool IsVertical() const { return bVertical; }
    // Moves the position back by `step`, not below the minimum, or forward,
    // not above the maximum. The parent is not told.
    void StepPosition(int step, bool forward);

protected:
    // Tells the parent the position when it is not the last one told.
    void ReportChange();
    // The screen coordinate of the elevator's leading edge.
    int ElevatorOffset();
    // The position on the step grid for a point of the track, clamped, and
    // the report.
    void SetPositionFromPoint(const CVec2* point);

    int nMin = 0;
    int nMax = 0;
    int nStep = 0;
    // Unlike any position, so that the first change of all is reported.
    int nLastReported = -13;
    int nPosition = 0;
    int nKeyStep = 20;
    int nElevatorWidth = 0;
    // Kept for the files; the slider does not use it.
    int nWidth = 0;
    bool bVertical = false;
    CRefPtr<IGFXTexture> pElevatorTexture;
    CTRect<float> oElevatorMaps = {};
};
