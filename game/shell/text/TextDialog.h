#pragma once
// A longer text with a file of its own, named by the dialog's name followed
// by the extension in the global variable "SharedResource.Text.Dialog.Ext".
// Saved games keep dialogs by name only: they are read from their files again.

#include "game/shell/text/TextResource.h"

// The global variable holding the dialog files' extension.
constexpr const char* DIALOG_EXT_VAR = "SharedResource.Text.Dialog.Ext";

class CTextDialog : public CTTextResource<ITextDialog> {
public:
    // Reads the whole text of the file; false, keeping the text, when the
    // file cannot be opened.
    bool Load(int flag) override;
};
