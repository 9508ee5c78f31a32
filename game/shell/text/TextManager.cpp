/*
 * Answers text lookups from two shares: oStrings, filled by LoadTextTable, and oDialogs, which
 * reads files on demand. GetString tries the strings first and falls back to GetText, which asks
 * the dialogs alone. Init sets the extension variable that CTextDialog::Load reads, so it belongs
 * before the first dialog lookup.
 */
#include "game/shell/text/TextManager.h"

#include <optional>

#include "base/KavioBinding.h"
#include "game/shell/text/TextFile.h"
#include "game/shell/text/TextTable.h"
#include "kavio/IGlobalVars.h"

namespace {

constexpr const char* STRING_EXT_VAR = "SharedResource.Text.String.Ext";

// Where a key the tables lack is looked for as a dialog, in this order,
// before the key itself.
constexpr const char* KEY_FALLBACK_FOLDERS[] = {"textes\\strings\\", "textes\\tooltips\\", "textes\\acks\\"};

}  // namespace

ITextString* CTextStringShare::Create(const std::string& /*name*/) { return nullptr; }

bool CTextManager::Init() {
    if (auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)) {
        vars->SetVar(STRING_EXT_VAR, oStrings.GetFileExtension().c_str());
        vars->SetVar(DIALOG_EXT_VAR, oDialogs.GetFileExtension().c_str());
    }
    return true;
}

void CTextManager::SetSerialMode(int mode) { oDialogs.SetSerialMode(mode); }

void CTextManager::SetReloadMode(int mode) { oDialogs.SetReloadMode(mode); }

int CTextManager::Clear(int mode, int /*frame*/, int /*bytes*/) {
    return mode == SHARED_CLEAR_ALL ? oDialogs.ClearAll() : oDialogs.ClearUnreferenced();
}

int CTextManager::Serialize(IStructureSaver* saver) {
    oStrings.Serialize(saver);
    oDialogs.Serialize(saver);
    return 0;
}

bool CTextManager::LoadTextTable(const char* file) {
    // A null file name takes the same way out as an unreadable file: false, with the strings
    // untouched.
    std::optional<std::wstring> text = file != nullptr ? ReadTextFile(file) : std::nullopt;
    if (!text)
        return false;
    for (const STextLine& line : ParseTextTable(*text)) {
        auto* string = new CTextString;
        string->SetText(line.text.c_str());
        oStrings.Store(line.key, string);
        string->SetSharedResourceName(line.key.c_str());
    }
    return true;
}

IText* CTextManager::GetString(const char* key) {
    if (key == nullptr)
        return nullptr;
    if (oStrings.Holds(key))
        return oStrings.Get(key);
    // The first hit wins. A key "ok" is tried as textes\strings\ok, textes\tooltips\ok and
    // textes\acks\ok, then as plain "ok"; the dialog adds the extension when it loads.
    for (const char* folder : KEY_FALLBACK_FOLDERS) {
        if (IText* text = GetText((folder + std::string(key)).c_str()))
            return text;
    }
    return GetText(key);
}

IText* CTextManager::GetText(const char* name) { return name != nullptr ? oDialogs.Get(name) : nullptr; }

const char* CTextManager::GetTextName(IText* text) {
    // The text may belong to either share, so both are asked, dialogs first. A text that neither
    // knows gives an empty name, never null.
    if (const char* name = oDialogs.NameOf(text))
        return name;
    const char* key = oStrings.NameOf(text);
    return key != nullptr ? key : "";
}
