/*
 * Loads a dialog by joining its name with the extension, looked up afresh at each load, and giving
 * the path to ReadTextFile. An unset extension leaves the bare name.
 */
#include "game/shell/text/TextDialog.h"

#include <optional>

#include "base/KavioBinding.h"
#include "game/shell/text/TextFile.h"
#include "kavio/IGlobalVars.h"

bool CTextDialog::Load(int /*flag*/) {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    const char* extension = vars != nullptr ? vars->GetVar(DIALOG_EXT_VAR) : nullptr;
    std::optional<std::wstring> text = ReadTextFile(sName + (extension != nullptr ? extension : ""));
    if (!text)
        return false;
    sText = std::move(*text);
    return true;
}
