#pragma once
// The container interface of an element, as dynamic_cast finds it, but with
// the answer for each class kept: a search through a screen's tree asks it of
// every window every frame, and most windows are not containers.

class IUIContainer;
class IUIElement;

// Null when the element is null or not a container.
IUIContainer* AsContainer(IUIElement* element);
