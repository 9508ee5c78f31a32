#pragma once
// Texts shown to the player: wide strings that never live in the program's
// code. Short ones (ITextString) come from key/text tables, longer ones
// (ITextDialog) from a file each; both are shared resources of the text
// manager (ITextManager.h).

#include "base/share/ISharedResource.h"

constexpr int CLASS_ID_TEXT_STRING = 0x100A0002;
constexpr int CLASS_ID_TEXT_DIALOG = 0x100A0003;

class IText : public ISharedResource {
public:
    // Zero-terminated, owned by the text; valid until the text changes.
    virtual const wchar_t* GetText() = 0;
    // In characters.
    virtual int GetLength() = 0;
    // Copies the text (null stores an empty one) and sets the changed flag.
    virtual void SetText(const wchar_t* text) = 0;
    virtual bool IsChanged() = 0;
    virtual void ResetChanged() = 0;

protected:
    ~IText() = default;
};

class ITextString : public IText {
protected:
    ~ITextString() = default;
};

class ITextDialog : public IText {
protected:
    ~ITextDialog() = default;
};
