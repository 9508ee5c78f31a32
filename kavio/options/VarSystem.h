#pragma once
// A table of named variables with save masks, the general part of the option
// system. TVar is the variable record: a _variant_t holding the value, with
// the binary form as Serialize and the element form as SerializeTree.
//
// Masks are prefixes compared byte by byte ("*" is an ordinary character). A
// name is transient, never written by the saved forms, when a mask of the
// exclude list matches it, or, with no exclude mask, when no include mask
// matches it. Loading a saved form removes the transient variables from the
// table, adds or overwrites the loaded ones and clears the changed flag;
// writing leaves the flag alone.
//
// Binary form: chunk 1 holds the table in the map form of the standard value
// forms (names as chunks 1, records as chunks 2). XML form: the container
// "Vars", one element per variable sorted by name, the name as the child
// element "KeyName" after the record's own fields.

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"
#include "platform/com/ComError.h"

template <class TVar, class TBase>
class CTVarSystem : public TBase {
public:
    // A variable as an element of the XML form.
    struct SSerialVar : public TVar {
        std::string KeyName;

        int SerializeTree(IDataTree* tree) override {
            TVar::SerializeTree(tree);
            SerializeChunk(tree, "KeyName", KeyName);
            return 0;
        }
    };

    using CVars = std::unordered_map<std::string, TVar>;

    bool GetValue(const char* name, VARIANT* value) override {
        const TVar* var = FindVar(name);
        if (!var)
            return false;
        CheckHResult(VariantCopy(value, var));
        return true;
    }

    bool SetValue(const char* name, const VARIANT* value) override {
        StoreValue(name, *value);
        return true;
    }

    bool RemoveVariable(const char* name) override {
        if (mVars.erase(name) == 0)
            return false;
        bChanged = true;
        return true;
    }

    bool RemoveVariablesByMask(const char* mask) override {
        const size_t removed =
            std::erase_if(mVars, [mask](const auto& entry) { return HasPrefix(entry.first, mask); });
        if (removed != 0)
            bChanged = true;
        return true;
    }

    bool AddSaveMask(const char* mask, bool exclude) override {
        (exclude ? vExcludeMasks : vIncludeMasks).emplace_back(mask);
        return true;
    }

    bool IsChanged() override { return bChanged; }

    int Serialize(IStructureSaver* saver) override {
        if (!saver->IsReading()) {
            CVars saved = SavedVars();
            SerializeChunk(saver, CHUNK_VARS, saved);
            return 0;
        }
        CVars loaded;
        SerializeChunk(saver, CHUNK_VARS, loaded);
        Load(loaded);
        return 0;
    }

    virtual int SerializeVars(IDataTree* tree) {
        if (!tree->IsReading()) {
            std::vector<SSerialVar> elements = SortedElements();
            if (tree->StartContainerChunk("Vars")) {
                for (size_t i = 0; i < elements.size(); ++i) {
                    if (tree->StartContainerElement(static_cast<int>(i)))
                        elements[i].SerializeTree(tree);
                }
                tree->FinishContainerChunk();
            }
            return 0;
        }
        CVars loaded;
        if (tree->StartContainerChunk("Vars")) {
            const int count = tree->CountContainerElements("Vars");
            for (int i = 0; i < count; ++i) {
                SSerialVar element;
                if (!tree->StartContainerElement(i))
                    continue;
                element.SerializeTree(tree);
                loaded[element.KeyName] = static_cast<const TVar&>(element);
            }
            tree->FinishContainerChunk();
        }
        Load(loaded);
        return 0;
    }

    const TVar* FindVar(const std::string& name) const {
        const auto found = mVars.find(name);
        return found == mVars.end() ? nullptr : &found->second;
    }

    const CVars& GetVars() const { return mVars; }

protected:
    static constexpr size_t INITIAL_VARS = 100;
    static constexpr ChunkID CHUNK_VARS = 1;

    // Creates the variable with every other field at its default, or sets the
    // changed flag only when the value really differs.
    void StoreValue(const std::string& name, const VARIANT& value) {
        const auto [entry, created] = mVars.try_emplace(name);
        if (created || !(entry->second == value))
            bChanged = true;
        entry->second.SetVariant(value);
    }

    // Copies a record in, creating the variable when missing.
    void CopyVar(const std::string& name, const TVar& var) { mVars[name] = var; }

    virtual bool IsTransient(const std::string& name) const {
        const auto matches = [&name](const std::string& mask) { return HasPrefix(name, mask); };
        if (!vExcludeMasks.empty())
            return std::any_of(vExcludeMasks.begin(), vExcludeMasks.end(), matches);
        return !vIncludeMasks.empty() && std::none_of(vIncludeMasks.begin(), vIncludeMasks.end(), matches);
    }

    // Back to a fresh table: no variables, the given exclude masks, no
    // include mask, nothing changed.
    void ResetVars(std::vector<std::string> excludeMasks) {
        mVars = CVars(INITIAL_VARS);
        vExcludeMasks = std::move(excludeMasks);
        vIncludeMasks.clear();
        bChanged = false;
    }

private:
    static bool HasPrefix(std::string_view name, std::string_view mask) { return name.starts_with(mask); }

    CVars SavedVars() const {
        CVars saved = mVars;
        std::erase_if(saved, [this](const auto& entry) { return IsTransient(entry.first); });
        return saved;
    }

    std::vector<SSerialVar> SortedElements() const {
        std::vector<SSerialVar> elements;
        for (const auto& [name, var] : SavedVars()) {
            SSerialVar element;
            static_cast<TVar&>(element) = var;
            element.KeyName = name;
            elements.push_back(std::move(element));
        }
        std::sort(elements.begin(), elements.end(),
                  [](const SSerialVar& a, const SSerialVar& b) { return a.KeyName < b.KeyName; });
        return elements;
    }

    void Load(const CVars& loaded) {
        std::erase_if(mVars, [this](const auto& entry) { return IsTransient(entry.first); });
        for (const auto& [name, var] : loaded)
            mVars[name] = var;
        bChanged = false;
    }

    CVars mVars = CVars(INITIAL_VARS);
    std::vector<std::string> vExcludeMasks;
    std::vector<std::string> vIncludeMasks;
    bool bChanged = false;
};
