#pragma once
// The panel of the selected unit. Other modules drive its children by
// element identifier: a text or a value for any descendant; for each of two
// unit properties, one child shown out of a fixed group (values 0 to 3 of
// property 0 are children 30 to 33, values 0 to 2 of property 1 children 40
// to 42); and a row of buttons, children 50 to 81, one per bit of a mask,
// the shown ones packed left to right from an origin that the screen file
// gives as the place of child 56.
//
// A saved game keeps the mask and the origin, not which property children
// are shown: a bar read from one hides nothing on its first call for each
// property, and its children keep the visibility their own saved forms give.

#include <array>
#include <cstdint>

#include "base/Vectors.h"
#include "ui/window/MultipleWindow.h"

class CUIStatusBar : public CMultipleWindow {
public:
    // Chunks of the saved form; chunk 1 holds the container's own.
    static constexpr uint8_t CHUNK_CONTAINER = 1;
    static constexpr uint8_t CHUNK_BUTTONS_MASK = 2;
    static constexpr uint8_t CHUNK_BUTTONS_ORIGIN = 3;

    static constexpr int PROPERTY_TYPES = 2;
    // The value of a property that shows none of its children.
    static constexpr int NO_VALUE = -1;
    static constexpr int FIRST_BUTTON_ID = 50;
    static constexpr int BUTTON_COUNT = 32;
    // The child whose place the first button takes.
    static constexpr int ORIGIN_CHILD_ID = 56;
    static constexpr float BUTTON_SPACING = 14.0f;
    // Channel and colour of the line a value out of range writes.
    static constexpr int ERROR_CHANNEL = 2;
    static constexpr DWORD ERROR_COLOR = 0xFFFFFFFF;

    CUIStatusBar() = default;
    CUIStatusBar& operator=(CUIStatusBar&&) = default;

    // The container's keys only; reading then takes the origin from child
    // 56 when there is one.
    int SerializeTree(IDataTree* tree) override;
    // Chunk 1 the container, then the mask and the origin. Reading shows no
    // property child as shown and applies no mask.
    int Serialize(IStructureSaver* saver) override;
    ~CUIStatusBar() override = default;

    void SetChildText(int id, const wchar_t* text);
    void SetChildValue(int id, uint32_t value);
    void SetUnitProperty(int propType, int propValue, const wchar_t* text);
    // A bar without a parent places its buttons but is not placed again.
    void SetButtonsMask(unsigned mask);

protected:
    // For each property type, the identifier of the child shown, or NO_VALUE.
    std::array<int, PROPERTY_TYPES> vShownProperty = {NO_VALUE, NO_VALUE};
    unsigned nButtonsMask = 0;
    CVec2 oButtonsOrigin = {13.0f, 14.0f};

private:
    // The new place of every button takes effect at once.
    void RepositionInParent();
};
