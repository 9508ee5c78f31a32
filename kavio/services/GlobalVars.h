/*
 * Keeps narrow and wide string variables in two separate hash tables, whose getters return
 * pointers into the stored strings, good only until that variable is changed or removed.
 */
#pragma once
// The global variables behind IGlobalVars, created by the registry.

#include <string>
#include <unordered_map>

#include "kavio/IGlobalVars.h"
#include "kavio/IStructureSaver.h"

class CGlobalVars : public CTRefCount<IGlobalVars> {
public:
    CGlobalVars();

    const char* GetVar(const char* name) override;
    void SetWVar(const char* name, const wchar_t* value) override;
    void SetVar(const char* name, const char* value) override;
    void RemoveVar(const char* name) override;
    void RemoveVarsByPrefix(const char* prefix) override;
    const wchar_t* GetWVar(const char* name) override;
    void RemoveWVar(const char* name) override;
    bool DumpToFile(const char* fileName) override;
    // The prefix chooses what is written; reading ignores it and merges in what the tree holds,
    // except the names kept out of saves.
    void SerializeByPrefix(IDataTree* tree, const char* prefix) override;
    int Serialize(IStructureSaver* saver) override;

protected:
    // Empties both tables.
    void ClearContents() override;

private:
    // Reader and writer find the tables by these numbers, so changing one breaks existing saves.
    static constexpr ChunkID CHUNK_VARS = 1;
    static constexpr ChunkID CHUNK_WVARS = 2;

    using CVars = std::unordered_map<std::string, std::string>;
    using CWVars = std::unordered_map<std::string, std::wstring>;

    CVars mVars;
    CWVars mWideVars;
};
