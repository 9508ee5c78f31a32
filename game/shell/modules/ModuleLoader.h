#pragma once
// The modules of the program: every DLL of a folder that publishes a module
// descriptor is loaded and kept, in load order, for the life of the program.
// Before the program starts, the install folder's modules are loaded and each
// one's factory is merged into the common factory (LOAD_MODULES_AT_START);
// the game systems then find a module by its identifier and use its own
// factory. UnloadModules empties the list; it can be filled again.
// Descriptors belong to their modules: a pointer handed out here is valid
// until the module is unloaded.

#include <string>

struct SModuleDescriptor;

// Loads every "*.dll" of `folder` (the current folder when empty) and keeps
// those whose descriptor carries a factory; the others are unloaded again.
// The number of modules kept afterwards.
int LoadModules(const std::string& folder);

// Clears the singleton registry while the modules' code is still there, then
// unloads every module.
void UnloadModules();

// The first module loaded with that identifier, or null.
SModuleDescriptor* FindModule(int moduleID);
// The module at that place in load order, or null past the end.
SModuleDescriptor* GetModuleByIndex(int index);
SModuleDescriptor* GetFirstModule();
// The module after the one GetFirstModule or GetNextModule last gave; null past the end.
SModuleDescriptor* GetNextModule();
// The full path of the module's file; empty when no loaded module has that descriptor.
std::string GetModulePath(const SModuleDescriptor* descriptor);
int GetNumModules();

// Merges the factory of every module into the common factory and runs each
// module's checker, in load order.
void AddModuleFactories();

// What the program does before it starts: makes the install folder current,
// loads its modules and merges their factories.
void LoadInstalledModules();

// Put once in the program's entry file, after its binding to Kavio: loads the
// install folder's modules while the program loads, and unloads them at exit.
#define LOAD_MODULES_AT_START()                       \
    namespace {                                       \
    struct SModulesAtStart {                          \
        SModulesAtStart() { LoadInstalledModules(); } \
        ~SModulesAtStart() { UnloadModules(); }       \
    } modulesAtStart;                                 \
    }
