/*
 * Declares the object through which callers create savers, trees, tables and storages; between
 * calls it keeps a combined factory and a database pointer, but none of the objects it creates.
 */
#pragma once
// The save/load system's implementation (see ISaveLoadSystem.h); Kavio holds
// one, handed out by GetSLS_Hook.

#include <memory>

#include "base/ObjectFactory.h"
#include "kavio/ISaveLoadSystem.h"

class CSaveLoadSystem : public ISaveLoadSystem {
public:
    ~CSaveLoadSystem() override = default;

    void AddFactory(IObjectFactory* factory) override;
    // Null until the first AddFactory; the system keeps ownership.
    IObjectFactory* GetFactory() override { return pFactory.get(); }
    void SetGDB(IGDB* gdb) override { pGDB = gdb; }
    IStructureSaver* CreateStructureSaver(IDataStream* stream, int mode, IProgressHook* hook) override;
    IDataTree* CreateDataTreeXML(IDataStream* stream, int mode, const char* rootName) override;
    IDataStorage* CreateStorage(const char* name, int mode, int kind) override;
    IDataStorage* OpenStorage(const char* name, int mode, int kind) override;
    IDataBase* CreateIniDataBase(const char* name, int mode, int unused) override;
    IDataTable* CreateDataTableXML(IDataStream* stream, const char* rootName) override;
    IDataTable* CreateIniFile(IDataStream* stream) override;

private:
    std::unique_ptr<CBasicObjectFactory> pFactory;
    // Not owned: whoever sets it must keep it alive while savers made with it may use it.
    IGDB* pGDB = nullptr;
};
