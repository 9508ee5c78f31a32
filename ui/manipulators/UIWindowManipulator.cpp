/*
 * Publishes a window's fields as named properties. The functions in SProperties are templates over
 * member pointers, so one body serves several fields while each instance is still a plain function
 * that a property record can hold. The constructor registers them for the class once; later calls
 * arrive through CTTargetManipulator, which supplies the window or answers false when it is gone.
 */
#include "ui/manipulators/UIWindowManipulator.h"

#include "ui/manipulators/PropertyValues.h"
#include "ui/window/SaturatedInt.h"
#include "ui/window/SimpleWindow.h"

struct CUIWindowManipulator::SProperties {
    template <auto Vector, auto Axis>
    static bool GetAxis(CSimpleWindow& window, VARIANT& value, int /*index*/) {
        PutIntValue(value, SaturatedInt((window.*Vector).*Axis));
        return true;
    }
    template <auto Vector, auto Axis>
    static bool SetAxis(CSimpleWindow& window, const VARIANT& value) {
        int number = 0;
        // Nothing is written before the type check passes, so a refused value leaves the
        // coordinate as it was.
        if (!ReadIntValue(value, number))
            return false;
        (window.*Vector).*Axis = static_cast<float>(number);
        return true;
    }

    // The new size reaches the right or bottom edge of every rectangle of
    // every appearance, so that the quads cover the window again.
    template <auto Axis, auto Edge>
    static bool SetSize(CSimpleWindow& window, const VARIANT& value) {
        // The size is stored first because the loop below copies it from the window. A VT_INT of
        // 200 for the x axis sets oWindowSize.x to 200.0 and then x2 of each rectangle to 200.0; a
        // refused value touches no rectangle.
        if (!SetAxis<&CSimpleWindow::oWindowSize, Axis>(window, value))
            return false;
        for (CWindowState& state : window.vStates) {
            for (CUIWindowSubState& look : state.subStates) {
                for (SUISubRect& rect : look.subRects)
                    rect.*Edge = window.oWindowSize.*Axis;
            }
        }
        return true;
    }

    template <auto Field>
    static bool GetInt(CSimpleWindow& window, VARIANT& value, int /*index*/) {
        PutIntValue(value, window.*Field);
        return true;
    }
    template <auto Field>
    static bool SetInt(CSimpleWindow& window, const VARIANT& value) {
        // The field itself is the output, which works because ReadIntValue writes only when it
        // succeeds.
        return ReadIntValue(value, window.*Field);
    }

    // The number is changed through the window's own SetElementID rather than by writing the
    // field, although the getter reads nElementID directly.
    static bool SetElementID(CSimpleWindow& window, const VARIANT& value) {
        int id = 0;
        if (!ReadIntValue(value, id))
            return false;
        window.SetElementID(id);
        return true;
    }

    static bool GetState(CSimpleWindow& window, VARIANT& value, int index) {
        CWindowState* state = window.FindState(index);
        // An index without a state gives a null pointer and still answers true; GetNested turns
        // that into no manipulator, which is how the iterator finds the end of the array.
        PutNestedValue(value, state != nullptr ? state->GetManipulator() : nullptr);
        return true;
    }

    static bool GetHighSound(CSimpleWindow& window, VARIANT& value, int /*index*/) {
        PutTextValue(value, window.sHighSound);
        return true;
    }
    static bool SetHighSound(CSimpleWindow& window, const VARIANT& value) {
        // The setter takes a full path and stores the part below the data folder; GetHighSound
        // returns that stored part without the prefix.
        return ReadDataFileName(value, window.sHighSound);
    }
};

CUIWindowManipulator::CUIWindowManipulator(CSimpleWindow* window) : CTTargetManipulator(TYPE_NAME, window) {
    // The table belongs to the class, not to this window: repeating the registration would append
    // each name to the walk again.
    if (!IsClassUnregistered())
        return;
    using P = SProperties;
    using M = CUIWindowManipulator;
    constexpr auto POS = &CSimpleWindow::oWindowPos;
    constexpr auto SIZE = &CSimpleWindow::oWindowSize;
    // The dot is part of the registered name, so this is one plain value and not a nested "Pos"
    // object.
    AddTargetProperty<M, &P::SetAxis<POS, &CVec2::x>, &P::GetAxis<POS, &CVec2::x>>(TYPE_NAME, "Pos.X",
                                                                                   PROPERTY_VALUE, 0);
    AddTargetProperty<M, &P::SetAxis<POS, &CVec2::y>, &P::GetAxis<POS, &CVec2::y>>(TYPE_NAME, "Pos.Y",
                                                                                   PROPERTY_VALUE, 0);
    AddTargetProperty<M, &P::SetSize<&CVec2::x, &SUISubRect::x2>, &P::GetAxis<SIZE, &CVec2::x>>(
        TYPE_NAME, "Size.X", PROPERTY_VALUE, 0);
    AddTargetProperty<M, &P::SetSize<&CVec2::y, &SUISubRect::y2>, &P::GetAxis<SIZE, &CVec2::y>>(
        TYPE_NAME, "Size.Y", PROPERTY_VALUE, 0);
    constexpr auto ID = &CSimpleWindow::nElementID;
    constexpr auto VISIBLE = &CSimpleWindow::nVisibleFlag;
    AddTargetProperty<M, &P::SetElementID, &P::GetInt<ID>>(TYPE_NAME, "Window ID", PROPERTY_VALUE, 0);
    AddTargetProperty<M, &P::SetInt<VISIBLE>, &P::GetInt<VISIBLE>>(TYPE_NAME, "Visible status",
                                                                   PROPERTY_VALUE, 0);
    // The array has no setter: a state is changed through a longer path, such as "States[0].Push
    // sound".
    AddTargetProperty<M, nullptr, &P::GetState>(TYPE_NAME, "States", PROPERTY_ARRAY, 2);
    AddTargetProperty<M, &P::SetHighSound, &P::GetHighSound>(TYPE_NAME, "High sound", PROPERTY_VALUE, 2);
}
