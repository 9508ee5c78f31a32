#pragma once
// Stand-ins for what windows take from other modules: textures and masks of
// known sizes kept by name in fake managers, a font manager that notes the
// names asked, a text manager over fixed tables, plain text strings, a
// formatted text of fixed-width characters and a parent container.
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
#include "gfx/IFontManager.h"
#include "gfx/IGFXText.h"
#include "gfx/IGFXTexture.h"
#include "gfx/ITextureManager.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"
#include "tests/support/NullModules.h"
#include "tests/support/RegistrySlot.h"
#include "ui/IMaskManager.h"
#include "ui/IUIContainer.h"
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

// A shared-resource manager's own operations, doing nothing.
template <class I>
class CTQuietManager : public CTRefCount<I> {
public:
    bool Init() override { return true; }
    void SetSerialMode(int) override {}
    void SetReloadMode(int) override {}
    int Clear(int, int, int) override { return 0; }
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

class CFakeMaskManager : public CTQuietManager<IMaskManager> {
public:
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
    // A text string keeps its text in a save.
    int Serialize(IStructureSaver* saver) override {
        CTFakeResource::Serialize(saver);
        SerializeChunk(saver, 2, sText);
        return 0;
    }

    std::wstring sText;
};

// A font for every name asked, the same one each time; the names asked
// are kept in order.
class CFakeFontManager : public CTQuietManager<IFontManager> {
public:
    IGFXFont* GetFont(const char* name) override {
        vAsked.push_back(name);
        CRefPtr<CNullGFXFont>& font = mFonts[name];
        if (!font)
            font = new CNullGFXFont;
        return font;
    }

    std::vector<std::string> vAsked;
    std::map<std::string, CRefPtr<CNullGFXFont>> mFonts;
};

// Strings by key and shared texts by name, from tables the test fills.
class CFakeTextManager : public CTQuietManager<ITextManager> {
public:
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
// lines are as high as its font's line spacing, or LINE_HEIGHT for a font
// without one; it lays out one line per width / CHARACTER_WIDTH characters.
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
    int GetLineHeight() override {
        if (!pFont)
            return -1;
        const int spacing = pFont->GetLineSpacing();
        return spacing > 0 ? spacing : LINE_HEIGHT;
    }
    float GetTextWidth(int count) override {
        const int length = pText ? pText->GetLength() : 0;
        return static_cast<float>(CHARACTER_WIDTH * (count < 0 || count > length ? length : count));
    }
    // The tag and the text, as a formatted text keeps its text in a save.
    int Serialize(IStructureSaver* saver) override {
        SerializeChunk(saver, 1, nTag);
        if (saver->StartChunk(2)) {
            if (saver->IsReading())
                pText = dynamic_cast<IText*>(saver->LoadObject());
            else
                saver->StoreObject(pText);
            saver->FinishChunk();
        }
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

// A container that does nothing but count the messages it is sent and keep
// the last one, and remember the child it was asked to focus.
class CRecordingUIContainer : public CTRefCount<IUIContainer> {
public:
    int SerializeTree(IDataTree*) override { return 0; }
    bool Update(const unsigned*) override { return false; }
    void Reposition(const CTRect<float>*) override {}
    void Draw(IGFX*) override {}
    void Visit(IUIVisitor*) override {}
    void SetTexture(IGFXTexture*) override {}
    IGFXTexture* GetTexture() override { return nullptr; }
    void SetTextureCoords(const CTRect<float>*) override {}
    void SetPlacement(const CVec2*, const CVec2*) override {}
    void SetElementID(int) override {}
    void SetBoundRect(const CTRect<float>*) override {}
    bool OnMouseOver(const CVec2*) override { return false; }
    bool OnMouseMove(const CVec2*, int) override { return false; }
    bool OnButtonDown(const CVec2*, int) override { return false; }
    bool OnButtonUp(const CVec2*, int) override { return false; }
    bool OnRightButtonDown(const CVec2*, int) override { return false; }
    bool OnRightButtonUp(const CVec2*, int) override { return false; }
    bool OnMouseWheel(const CVec2*, int, float) override { return false; }
    bool IsInside(const CVec2*) override { return false; }
    bool OnKey(int, int, bool, int) override { return false; }
    void SetParent(IUIContainer*) override {}
    IUIContainer* GetParent() override { return nullptr; }
    void SetStateText(int, const wchar_t*) override {}
    const wchar_t* GetStateText(int) override { return L""; }
    void SetTextColor(DWORD) override {}
    IText* GetToolTip(const CVec2*, CTRect<float>*) override { return nullptr; }
    void SetStateToolTip(int, const wchar_t*) override {}
    void SetFocus(bool) override {}
    void SetActive(bool) override {}
    bool IsActive() override { return true; }
    bool IsModal() override { return false; }
    void SetState(int, bool) override {}
    int GetCurrentState() override { return 0; }
    bool IsVisible() override { return true; }
    int GetVisibleFlag() override { return 1; }
    void ShowWindow(int) override {}
    int GetElementID() override { return -1; }
    int GetPlacement(CVec2*, CVec2*, CTRect<float>*) override { return 0; }
    int GetPositionFlag() override { return 0; }
    int ProcessMessage(SUIMessage* message) override {
        ++nMessages;
        oLastMessage = *message;
        vMessages.push_back(*message);
        return nAnswer;
    }
    IUIElement* Pick(const CVec2*, int) override { return nullptr; }
    IManipulator* GetManipulator() override { return nullptr; }
    void GetTextSize(int, int*, int*) override {}
    IUIElement* Duplicate() override { return nullptr; }
    void AddChild(IUIElement*) override {}
    void RemoveChild(IUIElement*) override {}
    void RemoveAllChildren() override {}
    IUIElement* GetChild(int) override { return nullptr; }
    void BringToFront(IUIElement* child) override { vMoves.push_back({child, true}); }
    void SendToBack(IUIElement* child) override { vMoves.push_back({child, false}); }
    void SetModal(bool) override {}
    void SetFocusedChild(IUIElement* child) override { pFocused = child; }

    struct SMove {
        IUIElement* child;
        bool toFront;
    };

    int nMessages = 0;
    SUIMessage oLastMessage = {};
    std::vector<SUIMessage> vMessages;
    std::vector<SMove> vMoves;
    int nAnswer = 0;
    IUIElement* pFocused = nullptr;
};

// Notes every sound it is asked to play, with its arguments.
class CRecordingScene : public CNullScene {
public:
    struct SSound {
        std::string name;
        CVec3 position;
        int settings[6];
    };

    void PlaySound(const char* name, const CVec3& position, int setting1, int setting2, int setting3,
                   int setting4, int setting5, int setting6) override {
        vSounds.push_back({name, position, {setting1, setting2, setting3, setting4, setting5, setting6}});
    }

    std::vector<SSound> vSounds;
};

// A game timer whose real time and pause reason the test sets.
class CFakeGameTimer : public CNullGameTimer {
public:
    Milliseconds GetRealTime() override { return nRealTime; }
    int GetPauseReason() override { return nPauseReason; }

    Milliseconds nRealTime = 0;
    int nPauseReason = 0;
};

// The fakes' classes in the common factory of the test program, once per
// process, under their real identifiers.
inline IObjectFactory* UIFakeClasses() {
    static CBasicObjectFactory classes;
    static const bool registered = [] {
        classes.RegisterType<CFakeTexture>(CLASS_ID_TEXTURE);
        classes.RegisterType<CFakeMask>(CLASS_ID_UI_MASK);
        classes.RegisterType<CFakeText>(CLASS_ID_TEXT_STRING);
        classes.RegisterType<CFixedWidthGFXText>(CLASS_ID_GFX_TEXT);
        return true;
    }();
    (void)registered;
    return &classes;
}

inline IObjectFactory* AddUIFakeClasses() {
    static const bool added = [] {
        GetKavioBinding().pSLS->AddFactory(UIFakeClasses());
        return true;
    }();
    (void)added;
    return GetKavioBinding().pSLS->GetFactory();
}

// The managers registered for the life of the fixture.
struct SUIFakeManagers {
    CRefPtr<CFakeTextureManager> pTextures = new CFakeTextureManager;
    CRefPtr<CFakeMaskManager> pMasks = new CFakeMaskManager;
    CRefPtr<CFakeTextManager> pTexts = new CFakeTextManager;
    CRefPtr<CFakeFontManager> pFonts = new CFakeFontManager;
    CRefPtr<CRecordingScene> pScene = new CRecordingScene;
    CRefPtr<CFakeGameTimer> pTimer = new CFakeGameTimer;
    CRegistrySlot oTexturesSlot{SINGLETON_TEXTURE_MANAGER, pTextures.Get()};
    CRegistrySlot oMasksSlot{SINGLETON_MASK_MANAGER, pMasks.Get()};
    CRegistrySlot oTextsSlot{SINGLETON_TEXT_MANAGER, pTexts.Get()};
    CRegistrySlot oFontsSlot{SINGLETON_FONT_MANAGER, pFonts.Get()};
    CRegistrySlot oSceneSlot{SINGLETON_SCENE, pScene.Get()};
    CRegistrySlot oTimerSlot{SINGLETON_GAME_TIMER, pTimer.Get()};
};
