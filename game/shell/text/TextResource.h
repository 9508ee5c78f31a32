#pragma once
// What table strings and dialogs share: a name (the key in the manager's
// table), the wide text and a changed flag. They differ only in how they
// load and save.

#include <string>

#include "base/RefCount.h"
#include "game/shell/IText.h"

template <class I>
class CTTextResource : public CTRefCount<I> {
public:
    // Exchanges the texts of the two objects, when `other` is a text of this
    // class, and marks this one changed.
    void SwapData(ISharedResource* other) override {
        if (auto* same = dynamic_cast<CTTextResource*>(other))
            sText.swap(same->sText);
        bChanged = true;
    }
    uint32_t GetRefCount() override { return this->GetRefCountWord(); }
    const char* GetSharedResourceName() override { return sName.c_str(); }
    void SetSharedResourceName(const char* name) override { sName = name != nullptr ? name : ""; }
    // A text keeps no data apart from itself.
    void Unload() override {}

    const wchar_t* GetText() override { return sText.c_str(); }
    int GetLength() override { return static_cast<int>(sText.size()); }
    void SetText(const wchar_t* text) override {
        sText = text != nullptr ? text : L"";
        bChanged = true;
    }
    bool IsChanged() override { return bChanged; }
    void ResetChanged() override { bChanged = false; }

protected:
    std::string sName;
    std::wstring sText;
    bool bChanged = false;
};
