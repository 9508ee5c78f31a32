/*
 * Publishes a window state's appearances, sounds and text as named properties. The constructor
 * registers them for the class on its first use. Appearances are handed out as nested
 * manipulators, so a path like "SubStates[1].Texture" passes through GetSubState and is finished
 * by the appearance's own manipulator.
 */
#include "ui/manipulators/WindowStateManipulator.h"

#include "ui/manipulators/PropertyValues.h"
#include "ui/window/WindowState.h"

namespace {

// The editor reaches the normal, highlighted and pushed appearances; the
// disabled one is not its to change.
constexpr int EDITED_APPEARANCES = UI_APPEARANCE_DISABLED;

bool GetSubState(CWindowState& state, VARIANT& value, int index) {
    const bool edited = index >= 0 && index < EDITED_APPEARANCES;
    // The index is checked before it reaches subStates; outside the range a null pointer is given,
    // which also ends the iterator's walk over the array.
    PutNestedValue(value, edited ? state.subStates[static_cast<size_t>(index)].GetManipulator() : nullptr);
    return true;
}

template <auto Field>
bool GetSound(CWindowState& state, VARIANT& value, int /*index*/) {
    PutTextValue(value, state.*Field);
    return true;
}
template <auto Field>
bool SetSound(CWindowState& state, const VARIANT& value) {
    return ReadDataFileName(value, state.*Field);
}

// The text object's text; a state whose text was never built has none.
IText* StateText(CWindowState& state) { return state.text ? state.text->GetText() : nullptr; }

bool GetText(CWindowState& state, VARIANT& value, int /*index*/) {
    IText* text = StateText(state);
    // Without a text object the read fails, which differs from an existing text that is empty.
    if (text == nullptr)
        return false;
    const wchar_t* characters = text->GetText();
    // A wstring must not be built from a null pointer, so null characters are read as an empty
    // text.
    PutTextValue(value, std::wstring(characters != nullptr ? characters : L""));
    return true;
}
bool SetText(CWindowState& state, const VARIANT& value) {
    IText* text = StateText(state);
    if (text == nullptr || value.vt != VT_BSTR)
        return false;
    // Only the pointer is passed, not the BSTR's length; a null BSTR stands for empty text.
    text->SetText(value.bstrVal != nullptr ? value.bstrVal : L"");
    return true;
}

}  // namespace

CWindowStateManipulator::CWindowStateManipulator(CWindowState* state)
    : CTTargetManipulator(TYPE_NAME, state) {
    if (!IsClassUnregistered())
        return;
    using M = CWindowStateManipulator;
    constexpr auto PUSH = &CWindowState::PushSound;
    constexpr auto CLICK = &CWindowState::ClickSound;
    // No setter is registered, so SetValue reaches an appearance only through its nested
    // properties.
    AddTargetProperty<M, nullptr, &GetSubState>(TYPE_NAME, "SubStates", PROPERTY_ARRAY, 2);
    AddTargetProperty<M, &SetSound<PUSH>, &GetSound<PUSH>>(TYPE_NAME, "Push sound", PROPERTY_VALUE, 2);
    AddTargetProperty<M, &SetSound<CLICK>, &GetSound<CLICK>>(TYPE_NAME, "Click sound", PROPERTY_VALUE, 2);
    AddTargetProperty<M, &SetText, &GetText>(TYPE_NAME, "Text", PROPERTY_VALUE, 4);
}
