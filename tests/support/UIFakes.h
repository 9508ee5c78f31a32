#pragma once
// Stand-ins for what windows take from other modules: textures and masks of
// known sizes kept by name in fake managers, a text manager over fixed
// tables, plain text strings and a formatted text of fixed-width characters.
// The texture, mask, text string and formatted text register in the common
// factory under their real class identifiers, so that saved games re-create
// them; each saves a tag that tells a reloaded object from its original.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "base/ObjectFactory.h"
#include "game/shell/IText.h"
#include "game/shell/ITextManager.h"
#include "gfx/IGFXText.h"
#include "gfx/IGFXTexture.h"
#include "gfx/ITextureManager.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"
#include "tests/support/NullModules.h"
#include "tests/support/RegistrySlot.h"
#include "ui/IMaskManager.h"
#include "ui/IUIMask.h"

// The part of a shared resource the fakes do nothing with.
template <class I>
class CTFakeResource : public CTRefCount<I> {
public:
    void SwapData(ISharedResource*) override {}
    uint32_t GetRefCount() override { return this->GetRefCountWord(); }
    const char* GetSharedResourceName() override { return sName.c_str(); }
    void SetSharedResourceName(const char* name) override { sName = name; }
    bool Load(int) override { return true; }
    void Unload() override {}
    // The tag only: a saved game keeps the object, not its data.
    int Serialize(IStructureSaver* saver) override {
        SerializeChunk(saver, 1, nTag);
        return 0;
    }

    int32_t nTag = 0;

private:
    std::string sName;
};

class CFakeTexture : public CTFakeResource<IGFXTexture> {
public:
    bool LockRect(int, D3DLOCKED_RECT*) override { return false; }
    bool UnlockRect(int) override { return false; }
    bool AddDirtyRect(const RECT*) override { return false; }
    int GetWidth(int level) override { return level == 0 ? nWidth : 0; }
    int GetHeight(int level) override { return level == 0 ? nHeight : 0; }
    int GetFormat() override { return 0; }
    IDirect3DTexture8* GetD3DTexture() override { return nullptr; }

    int nWidth = 0;
    int nHeight = 0;
};

class CFakeMask : public CTFakeResource<IUIMask> {
public:
    const SMaskPixels* GetMaskData() override {
        oPixels = {vBytes.data(), nWidth, nHeight};
        return &oPixels;
    }

    std::vector<uint8_t> vBytes;
    int32_t nWidth = 0;
    int32_t nHeight = 0;

private:
    SMaskPixels oPixels = {};
};

// Keeps its resources under the names they were added with and answers
// each with the file name it was "loaded" from.
template <class I, class R>
class CTFakeNames {
public:
    R* Add(const std::string& name, const std::string& fileName) {
        CRefPtr<R>& held = mHeld[name];
        held = new R;
        mFileNames[held.Get()] = fileName;
        return held;
    }
    R* Find(const char* name) {
        const auto found = mHeld.find(name);
        return found != mHeld.end() ? found->second.Get() : nullptr;
    }
    const char* FileName(I* resource) {
        const auto found = mFileNames.find(resource);
        return found != mFileNames.end() ? found->second.c_str() : "";
    }

private:
    std::map<std::string, CRefPtr<R>> mHeld;
    std::map<I*, std::string> mFileNames;
};

class CFakeTextureManager : public CNullTextureManager {
public:
    IGFXTexture* GetTexture(const char* name) override { return oNames.Find(name); }
    const char* GetTextureName(IGFXTexture* texture) override { return oNames.FileName(texture); }

    CTFakeNames<IGFXTexture, CFakeTexture> oNames;
};

class CFakeMaskManager : public CTRefCount<IMaskManager> {
public:
    bool Init() override { return true; }
    void SetSerialMode(int) override {}
    void SetReloadMode(int) override {}
    int Clear(int, int, int) override { return 0; }
    IUIMask* GetMask(const char* name) override { return oNames.Find(name); }
    const char* GetMaskName(IUIMask* mask) override { return oNames.FileName(mask); }

    CTFakeNames<IUIMask, CFakeMask> oNames;
};

class CFakeText : public CTFakeResource<ITextString> {
public:
    const wchar_t* GetText() override { return sText.c_str(); }
    int GetLength() override { return static_cast<int>(sText.size()); }
    void SetText(const wchar_t* text) override { sText = text != nullptr ? text : L""; }
    bool IsChanged() override { return false; }
    void ResetChanged() override {}

    std::wstring sText;
};

// Strings by key and shared texts by name, from tables the test fills.
class CFakeTextManager : public CTRefCount<ITextManager> {
public:
    bool Init() override { return true; }
    void SetSerialMode(int) override {}
    void SetReloadMode(int) override {}
    int Clear(int, int, int) override { return 0; }
    bool LoadTextTable(const char*) override { return false; }
    IText* GetString(const char* key) override { return Find(mStrings, key); }
    IText* GetText(const char* name) override { return Find(mTexts, name); }
    const char* GetTextName(IText*) override { return ""; }

    IText* AddString(const std::string& key, const std::wstring& text) { return Add(mStrings, key, text); }
    IText* AddText(const std::string& name, const std::wstring& text) { return Add(mTexts, name, text); }

private:
    using CTexts = std::map<std::string, CRefPtr<CFakeText>>;
    static IText* Find(CTexts& texts, const char* key) {
        const auto found = texts.find(key);
        return found != texts.end() ? found->second.Get() : nullptr;
    }
    static IText* Add(CTexts& texts, const std::string& key, const std::wstring& text) {
        CRefPtr<CFakeText>& held = texts[key];
        held = new CFakeText;
        held->SetText(text.c_str());
        return held;
    }
    CTexts mStrings;
    CTexts mTexts;
};

// A formatted text whose characters are all CHARACTER_WIDTH wide and whose
// lines are LINE_HEIGHT high; it lays out one line per LINE_LENGTH
// characters.
class CFixedWidthGFXText : public CTRefCount<IGFXText> {
public:
    static constexpr int CHARACTER_WIDTH = 8;
    static constexpr int LINE_HEIGHT = 16;

    void SetFont(IGFXFont* font) override { pFont = font; }
    void SetText(IText* text) override { pText = text; }
    IText* GetText() override { return pText; }
    void SetWidth(int width) override { nWidth = width; }
    void SetColor(D3DCOLOR color) override { nColor = color; }
    void EnableIndent(bool on) override { bIndent = on; }
    void SetIndent(int indent) override { nIndent = indent; }
    void Invalidate() override {}
    int GetLineCount() override {
        const int length = pText ? pText->GetLength() : 0;
        const int perLine = nWidth > CHARACTER_WIDTH ? nWidth / CHARACTER_WIDTH : 1;
        return (length + perLine - 1) / perLine;
    }
    int GetLineHeight() override { return pFont ? LINE_HEIGHT : -1; }
    float GetTextWidth(int count) override {
        const int length = pText ? pText->GetLength() : 0;
        return static_cast<float>(CHARACTER_WIDTH * (count < 0 || count > length ? length : count));
    }
    int Serialize(IStructureSaver* saver) override {
        SerializeChunk(saver, 1, nTag);
        return 0;
    }

    CRefPtr<IGFXFont> pFont;
    CRefPtr<IText> pText;
    int nWidth = 0;
    D3DCOLOR nColor = 0;
    bool bIndent = false;
    int nIndent = 0;
    int32_t nTag = 0;
};

// The fakes' classes in the common factory of the test program, once per
// process, under their real identifiers.
inline IObjectFactory* AddUIFakeClasses() {
    static const bool added = [] {
        static CBasicObjectFactory classes;
        classes.RegisterType<CFakeTexture>(CLASS_ID_TEXTURE);
        classes.RegisterType<CFakeMask>(CLASS_ID_UI_MASK);
        classes.RegisterType<CFakeText>(CLASS_ID_TEXT_STRING);
        classes.RegisterType<CFixedWidthGFXText>(CLASS_ID_GFX_TEXT);
        GetKavioBinding().pSLS->AddFactory(&classes);
        return true;
    }();
    (void)added;
    return GetKavioBinding().pSLS->GetFactory();
}

// The three managers registered for the life of the fixture.
struct SUIFakeManagers {
    CRefPtr<CFakeTextureManager> pTextures = new CFakeTextureManager;
    CRefPtr<CFakeMaskManager> pMasks = new CFakeMaskManager;
    CRefPtr<CFakeTextManager> pTexts = new CFakeTextManager;
    CRegistrySlot oTexturesSlot{SINGLETON_TEXTURE_MANAGER, pTextures.Get()};
    CRegistrySlot oMasksSlot{SINGLETON_MASK_MANAGER, pMasks.Get()};
    CRegistrySlot oTextsSlot{SINGLETON_TEXT_MANAGER, pTexts.Get()};
};
