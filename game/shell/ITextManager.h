#pragma once
// The text manager, registered as SINGLETON_TEXT_MANAGER: every text shown to
// the player is asked of it, by key (table strings, falling back to dialog
// files) or by name (dialog files). Returned texts carry no reference for the
// caller; one that keeps a text takes its own.

#include "base/share/ISharedManager.h"

class IText;

constexpr int SINGLETON_TEXT_MANAGER = 0x100A0001;

class ITextManager : public ISharedManager {
public:
    // Adds every "key # text" line of a UTF-16LE table file of the main data
    // storage to the strings, a later key replacing an earlier one; false
    // when the file cannot be opened.
    virtual bool LoadTextTable(const char* file) = 0;
    // The table string of exactly that key (keys are lower case). A key the
    // tables lack falls back to the dialogs "textes\strings\<key>",
    // "textes\tooltips\<key>", "textes\acks\<key>" and "<key>"; null when
    // none of them exists.
    virtual IText* GetString(const char* key) = 0;
    // The dialog of that name, read from its file on first use; null when the
    // file cannot be read.
    virtual IText* GetText(const char* name) = 0;
    // The key or name under which the manager holds the text; empty when it
    // does not hold it.
    virtual const char* GetTextName(IText* text) = 0;

protected:
    ~ITextManager() = default;
};
