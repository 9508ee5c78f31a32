/*
 * Stands between the code under test and a real storage, noting names in a map as OpenStream
 * passes them on. Streams opened directly on the inner storage go uncounted, and the counts last
 * as long as the object, with no reset.
 */
#pragma once
// A storage that hands every call to another and counts the streams opened
// through it, by the name asked for, whether they opened or not.

#include <map>
#include <string>

#include "base/RefCount.h"
#include "kavio/IDataStorage.h"

class COpenCountingStorage final : public CTRefCount<IDataStorage> {
public:
    // The inner storage must not be null: the calls are forwarded without a check.
    explicit COpenCountingStorage(IDataStorage* inner) : pInner(inner) {}

    // Looks up with find, so asking about an unopened name gives 0 and adds no entry.
    int Opens(const std::string& name) const {
        const auto found = mOpens.find(name);
        return found != mOpens.end() ? found->second : 0;
    }
    // Opening "a" twice and "b" once gives 2 + 1 = 3.
    int AllOpens() const {
        int all = 0;
        for (const auto& [name, opens] : mOpens)
            all += opens;
        return all;
    }

    bool IsExist(const char* name) override { return pInner->IsExist(name); }
    // Not counted.
    IDataStream* CreateStream(const char* name, int mode) override {
        return pInner->CreateStream(name, mode);
    }
    IDataStream* OpenStream(const char* name, int mode) override {
        // Counted before the call, so a failed open counts too. A new name starts from 0.
        ++mOpens[name];
        return pInner->OpenStream(name, mode);
    }
    bool GetStreamStats(const char* name, SStorageElementStats* stats) override {
        return pInner->GetStreamStats(name, stats);
    }
    bool DestroyElement(const char* name) override { return pInner->DestroyElement(name); }
    bool RenameElement(const char* oldName, const char* newName) override {
        return pInner->RenameElement(oldName, newName);
    }
    IStorageEnumerator* CreateEnumerator() override { return pInner->CreateEnumerator(); }
    const char* GetName() override { return pInner->GetName(); }
    bool AddStorage(IDataStorage* storage, const char* name) override {
        return pInner->AddStorage(storage, name);
    }
    bool RemoveStorage(const char* name) override { return pInner->RemoveStorage(name); }

private:
    CRefPtr<IDataStorage> pInner;
    std::map<std::string, int> mOpens;
};
