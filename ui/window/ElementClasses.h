#pragma once
// The classes under which the interface module makes its windows. Screen
// files and saved games name the class of a child; only these are made or
// taken, so an identifier from a damaged file never hands a container an
// object of another kind to use as a window.

#include "base/KavioBinding.h"
#include "ui/IUIElement.h"
#include "ui/scroll/ColorTextEntry.h"

constexpr int CLASS_ID_UI_ELEMENT_FIRST = 0x10001102;
constexpr int CLASS_ID_UI_ELEMENT_LAST = 0x1000111C;

// CLASS_ID_COLOR_TEXT_ENTRY is in that run, but one entry of the colour text
// scroll, not a window.
inline bool IsUIElementClass(int classID) {
    return classID >= CLASS_ID_UI_ELEMENT_FIRST && classID <= CLASS_ID_UI_ELEMENT_LAST &&
           classID != CLASS_ID_COLOR_TEXT_ENTRY;
}

// A new window (count 0) of the class, made by the common factory; null for
// any other class or one that cannot be made.
inline IUIElement* CreateUIElement(int classID) {
    return IsUIElementClass(classID) ? CreateCommonObject<IUIElement>(classID) : nullptr;
}

// The object as a window when the common factory knows it as one; null otherwise.
inline IUIElement* AsUIElement(IRefCount* object) {
    return IsUIElementClass(GetCommonClassID(object)) ? static_cast<IUIElement*>(object) : nullptr;
}
