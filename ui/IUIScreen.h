#pragma once
// The top-level window of an interface screen, loaded as a whole from its
// file. The interface-screens module creates it by class identifier, loads
// it, feeds it input, lets it draw and takes from it, one at a time, the
// messages of its windows that no window handled.

#include "ui/IUIContainer.h"

constexpr int CLASS_ID_UI_SCREEN = 0x10001102;

class __attribute__((visibility("default"))) IUIScreen : public IUIContainer {
public:
    virtual bool IsEmpty() = 0;
    // By name: "<name>.xml" of the main data storage, root element "base".
    // By path: the file in its folder (".\" without a backslash), root
    // element "GUI_Loomwright_Project". The element identifier of the first
    // child afterwards; 0 without children or when the file does not open.
    virtual int Load(const char* name, bool byName) = 0;
    // {code, element identifier} as a message with parameter 0; the answer
    // of the screen's message rules.
    virtual int SendUIMessage(const int* codeAndParam) = 0;
    // Takes the oldest queued message as {code without bit 0x40000000,
    // element identifier}; false when none is queued.
    virtual bool GetUIMessage(int* codeAndParam) = 0;
    virtual void ClearAcknowledgments() = 0;
    // Opens the OK box with the text and makes the screen modal: 0. -1, with
    // nothing changed, for a kind other than 0 or a box whose file is missing.
    virtual int MessageBoxOk(const wchar_t* text, int kind) = 0;

protected:
    ~IUIScreen() = default;
};
