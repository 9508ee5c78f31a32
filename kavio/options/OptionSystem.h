#pragma once
// The option system behind IOptionSystem, singleton SINGLETON_OPTION_SYSTEM.
// Every SetValue stores the value and then runs the option's action, which
// pushes it into the running system (see OptionActions.cpp); ApplyAll runs
// every action once. The player name falls back on the text manager's
// "Textes\PlayerName" when it is set empty.
//
// Secrets (the server password) are transient whatever the masks say, so the
// configuration files never hold them, and their actions mirror nothing into
// the global variables.

#include <string>
#include <vector>

#include "kavio/IOptionSystem.h"
#include "kavio/options/Option.h"
#include "kavio/options/VarSystem.h"

class COptionSystem : public CTVarSystem<SOption, CTRefCount<IOptionSystem>> {
public:
    COptionSystem();

    bool SetValue(const char* name, const VARIANT* value) override;
    const SOptionDesc* GetOptionDesc(const char* name) override;
    const std::vector<std::string>* GetFillValues(const char* name) override;
    IOptionSystemIterator* CreateIterator(int mask) override;
    bool SerializeTree(IDataTree* tree) override;
    void ApplyAll() override;
    void LoadTree(IDataTree* tree, bool replace) override;

protected:
    void ClearContents() override;
    bool IsTransient(const std::string& name) const override;

private:
    // Options that hold secrets: never saved, never mirrored.
    static bool IsSecret(const std::string& name);
    // Applies the value to the running system as the option's Action says.
    void RunAction(const std::string& name, const VARIANT& value);
    // Appends the entries of the list producer `fill` to vFillValues.
    void FillValues(const std::string& fill);
    // The player name, with the text manager's fallback for an empty one.
    void StorePlayerName(const VARIANT& value);
    // The text "Textes\\PlayerName" of the text manager; empty when it has none.
    static std::wstring PlayerNameText();

    SOptionDesc oDesc;
    std::vector<std::string> vFillValues;
};
