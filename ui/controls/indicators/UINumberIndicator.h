#pragma once
// A plain window with a bar drawn over its look and text. The bar runs from
// the window's left edge across the value's fraction of its width and takes
// its colour from the thresholds: the colour of the threshold it lies on,
// or a blend of the two around it. The screen file gives the thresholds and
// a first value; the owner then sets the value as the quantity it shows
// changes, and may replace the thresholds at any time.
//
// The value is clamped only when it is set: one read from a file, or one
// set beside a last threshold above 1, may draw the bar past the window's
// right edge.

#include <cstdint>
#include <vector>

#include "platform/win32/Types.h"
#include "ui/window/SimpleWindow.h"

class CUINumberIndicator : public CSimpleWindow {
public:
    // Chunks of the saved form; chunk 1 holds the window's own.
    static constexpr uint8_t CHUNK_WINDOW = 1;
    static constexpr uint8_t CHUNK_VALUE = 4;
    static constexpr uint8_t CHUNK_COLORS = 5;

    // The colour the bar has at one value.
    struct SValueColor {
        static constexpr uint8_t CHUNK_VALUE = 1;
        static constexpr uint8_t CHUNK_COLOR = 2;

        // "Value", read and written as a double, and "Color".
        int SerializeTree(IDataTree* tree);
        int Serialize(IStructureSaver* saver);

        float Value = 0;
        DWORD Color = 0;
    };

    // No thresholds, value 0.
    CUINumberIndicator() = default;
    CUINumberIndicator& operator=(CUINumberIndicator&&) = default;

    // The window's keys, then "Value" and "Colors". Either read leaves the
    // thresholds in order, equal values as they came.
    int SerializeTree(IDataTree* tree) override;
    int Serialize(IStructureSaver* saver) override;
    ~CUINumberIndicator() override = default;
    // Nothing unless visible; the window, then the bar over its text.
    void Visit(IUIVisitor* visitor) override;

    void SetValue(float value);
    void ClearColors() { vColors.clear(); }
    void AddColor(float value, DWORD colour);
    float GetValue() const { return fValue; }
    // White with fewer than two thresholds; otherwise the colour at the
    // value, opaque.
    DWORD GetBarColor() const;

protected:
    // In order of value.
    std::vector<SValueColor> vColors;
    float fValue = 0;

private:
    void SortColors();
};
