#pragma once
// The player's options: a table of named values, each with the editor that
// shows it, its category bits, display order, default and the name of the
// action that applies it to the running system. Kavio creates the one option
// system with the singleton registry (SINGLETON_OPTION_SYSTEM); the user
// profile fills it from the configuration files and writes it back when it
// reports a change; the options screens iterate over it and set values, and
// every value set runs the option's action. Names are compared exactly.

#include <string>
#include <vector>

#include "base/RefCount.h"
#include "platform/com/Variant.h"

class IDataTree;

// A table of named variables.
class IVarSystem : public IRefCount {
public:
    // Copies the value into `value`; false when there is no such variable.
    virtual bool GetValue(const char* name, VARIANT* value) = 0;
    // Stores the value, creating the variable when missing. True.
    virtual bool SetValue(const char* name, const VARIANT* value) = 0;
    // False when there is no such variable.
    virtual bool RemoveVariable(const char* name) = 0;
    // Removes every variable whose name begins with `mask`. True.
    virtual bool RemoveVariablesByMask(const char* mask) = 0;
    // Adds a prefix to the exclude list (exclude true) or the include list;
    // variables they make transient are never saved. True.
    virtual bool AddSaveMask(const char* mask, bool exclude) = 0;
    // Whether the table changed since it was last read from a saved form.
    virtual bool IsChanged() = 0;

protected:
    ~IVarSystem() = default;
};

// What an options screen shows of one option. Overwritten by the next call.
struct SOptionDesc {
    std::string group;  // the name up to its first '.', or the whole name
    std::string name;
    int valueType = 0;  // the VARTYPE of the current value
    int EditorType = 0;
    int Flags = 0;
    _variant_t Default;
    bool InstantApply = false;
};

// Walks a snapshot of the variables taken at creation, sorted.
class IVarIterator : public IRefCount {
public:
    // True when it now stands on a variable.
    virtual bool Next() = 0;
    virtual bool IsEnd() = 0;
    // The name as a BSTR and a copy of the value (either may be null); false
    // past the end.
    virtual bool Get(VARIANT* name, VARIANT* value) = 0;

protected:
    ~IVarIterator() = default;
};

class IOptionSystemIterator : public IVarIterator {
public:
    // The option system's description of the current option; null past the end.
    virtual const SOptionDesc* GetDesc() = 0;
    // The list entries of the current option, as the option system gives them.
    virtual const std::vector<std::string>* GetFillValues() = 0;

protected:
    ~IOptionSystemIterator() = default;
};

// EditorType of an option whose entries come from GetFillValues.
constexpr int OPTION_EDITOR_LIST = 3;
// CreateIterator's mask for every option.
constexpr int OPTION_MASK_ALL = -1;

class IOptionSystem : public IVarSystem {
public:
    // Null when there is no such option; the record is the system's own.
    virtual const SOptionDesc* GetOptionDesc(const char* name) = 0;
    // The entries a list editor offers, produced by the option's ActionFill;
    // empty unless the option is a list. The vector is the system's own.
    virtual const std::vector<std::string>* GetFillValues(const char* name) = 0;
    // A new iterator (count 0) over the options whose Flags share a bit with
    // the mask, or all of them for OPTION_MASK_ALL, by Order then by name.
    virtual IOptionSystemIterator* CreateIterator(int mask) = 0;
    // The table under the element "Options"; nothing when it is absent. True.
    virtual bool SerializeTree(IDataTree* tree) = 0;
    // Runs every option's action with its value, in iterator order.
    virtual void ApplyAll() = 0;
    // replace: the tree's table replaces this one's saved options. Otherwise
    // only the options this table lacks are added (and an empty player name
    // is filled), without running their actions.
    virtual void LoadTree(IDataTree* tree, bool replace) = 0;

protected:
    ~IOptionSystem() = default;
};
