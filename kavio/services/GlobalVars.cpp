#include "kavio/services/GlobalVars.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/File.h"
#include "kavio/serial/ValueForms.h"

namespace {

constexpr size_t INITIAL_VAR_BUCKETS = 100;

// The narrow variables that belong to the running machine and the player,
// not to a saved game.
constexpr const char* MACHINE_PREFIXES[] = {"GFX.", "Options."};

// The narrow variables a saved game or a replay neither carries nor sets.
bool IsKeptFromSaves(const std::string& name) {
    return IsPlayerFileVar(name) || std::any_of(std::begin(MACHINE_PREFIXES), std::end(MACHINE_PREFIXES),
                                                [&](const char* prefix) { return name.starts_with(prefix); });
}

template <class Table>
const typename Table::mapped_type::value_type* Find(const Table& table, const char* name) {
    if (!name)
        return nullptr;
    const auto found = table.find(name);
    return found == table.end() ? nullptr : found->second.c_str();
}

template <class Table, class Char>
void Set(Table& table, const char* name, const Char* value) {
    if (name && value)
        table[name] = value;
}

template <class Table>
void Remove(Table& table, const char* name) {
    if (name)
        table.erase(name);
}

// A null prefix matches no name.
bool HasPrefix(const std::string& name, const char* prefix) { return prefix && name.starts_with(prefix); }

template <class Table>
Table WithPrefix(const Table& table, const char* prefix) {
    Table chosen;
    for (const auto& [name, value] : table) {
        if (HasPrefix(name, prefix))
            chosen.emplace(name, value);
    }
    return chosen;
}

// Reads the map into a table of its own and sets every variable it holds
// but those no outside file may set.
template <class Table>
void SetFromTree(IDataTree* tree, const char* container, Table& table) {
    Table read;
    SerializeChunk(tree, container, read);
    for (auto& [name, value] : read) {
        if (!IsKeptFromSaves(name))
            table[name] = std::move(value);
    }
}

}  // namespace

CGlobalVars::CGlobalVars() : mVars(INITIAL_VAR_BUCKETS), mWideVars(INITIAL_VAR_BUCKETS) {}

const char* CGlobalVars::GetVar(const char* name) { return Find(mVars, name); }

void CGlobalVars::SetWVar(const char* name, const wchar_t* value) { Set(mWideVars, name, value); }

void CGlobalVars::SetVar(const char* name, const char* value) { Set(mVars, name, value); }

void CGlobalVars::RemoveVar(const char* name) { Remove(mVars, name); }

void CGlobalVars::RemoveVarsByPrefix(const char* prefix) {
    const auto matches = [prefix](const auto& entry) { return HasPrefix(entry.first, prefix); };
    std::erase_if(mVars, matches);
    std::erase_if(mWideVars, matches);
}

const wchar_t* CGlobalVars::GetWVar(const char* name) { return Find(mWideVars, name); }

void CGlobalVars::RemoveWVar(const char* name) { Remove(mWideVars, name); }

bool CGlobalVars::DumpToFile(const char* fileName) {
    NFile::CFile file;
    if (!fileName || !file.Open(fileName, NFile::FILE_MODE_CREATE | NFile::FILE_MODE_WRITE))
        return false;
    std::vector<const CVars::value_type*> sorted;
    sorted.reserve(mVars.size());
    for (const auto& entry : mVars)
        sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    // "%s = %s\n" without the format buffer's limit, which would cut a long
    // value and its line end.
    std::string text;
    for (const auto* entry : sorted)
        text.append(entry->first.c_str()).append(" = ").append(entry->second.c_str()).append("\n");
    const bool written =
        file.Write(text.data(), static_cast<int>(text.size())) == static_cast<int>(text.size());
    file.Close();
    return written || text.empty();
}

void CGlobalVars::SerializeByPrefix(IDataTree* tree, const char* prefix) {
    if (!tree)
        return;
    CRefPtr<IDataTree> held = tree;
    if (tree->IsReading()) {
        SetFromTree(tree, "GlobalVars", mVars);
        SetFromTree(tree, "GlobalWVars", mWideVars);
        return;
    }
    CVars narrow = WithPrefix(mVars, prefix);
    CWVars wide = WithPrefix(mWideVars, prefix);
    SerializeChunk(tree, "GlobalVars", narrow);
    SerializeChunk(tree, "GlobalWVars", wide);
}

int CGlobalVars::Serialize(IStructureSaver* saver) {
    const auto keptFromSaves = [](const auto& entry) { return IsKeptFromSaves(entry.first); };
    if (saver->IsReading()) {
        CVars kept;
        for (const auto& [name, value] : mVars) {
            if (IsKeptFromSaves(name))
                kept.emplace(name, value);
        }
        // A file may hold such variables all the same: they are dropped,
        // and the running values put back.
        SerializeChunk(saver, CHUNK_VARS, mVars);
        std::erase_if(mVars, keptFromSaves);
        for (auto& [name, value] : kept)
            mVars[name] = std::move(value);
    } else {
        CVars saved = mVars;
        std::erase_if(saved, keptFromSaves);
        SerializeChunk(saver, CHUNK_VARS, saved);
    }
    SerializeChunk(saver, CHUNK_WVARS, mWideVars);
    return 0;
}

void CGlobalVars::ClearContents() {
    mVars.clear();
    mWideVars.clear();
}
