#include "kavio/services/Singleton.h"

#include <cstddef>
#include <utility>

#include "kavio/options/OptionSystem.h"
#include "kavio/random/RandomGenerator.h"
#include "kavio/services/ConsoleBuffer.h"
#include "kavio/services/GlobalVars.h"
#include "kavio/services/Hooks.h"

namespace {
constexpr size_t INITIAL_OBJECT_BUCKETS = 100;
constexpr unsigned BYTES_PER_ENTRY = 16;
constexpr int REGISTRY_BUFFER = 0;
}  // namespace

CSingleton::CSingleton() : mObjects(INITIAL_OBJECT_BUCKETS) {
    Register(SINGLETON_OPTION_SYSTEM, new COptionSystem);
    Register(SINGLETON_GLOBAL_VARS, new CGlobalVars);
    Register(SINGLETON_CONSOLE_BUFFER, new CConsoleBuffer);
    Register(SINGLETON_RANDOM_GEN, new CRandomGenerator);
}

CSingleton::~CSingleton() { Clear(); }

bool CSingleton::Register(int id, IRefCount* object) {
    mObjects[id] = object;
    return true;
}

bool CSingleton::RemoveObject(IRefCount* object) {
    for (auto it = mObjects.begin(); it != mObjects.end(); ++it) {
        if (it->second.Get() == object) {
            // Released only after the entry is gone, in case the object's
            // destruction comes back to the registry.
            CRefPtr<IRefCount> released = std::move(it->second);
            mObjects.erase(it);
            return true;
        }
    }
    return false;
}

bool CSingleton::Remove(int id) {
    const auto found = mObjects.find(id);
    if (found != mObjects.end()) {
        CRefPtr<IRefCount> released = std::move(found->second);
        mObjects.erase(found);
    }
    return true;
}

IRefCount* CSingleton::Get(int id) {
    const auto found = mObjects.find(id);
    return found == mObjects.end() ? nullptr : found->second.Get();
}

int CSingleton::GetAll(IRefCount*** result, int* count) {
    *count = static_cast<int>(mObjects.size());
    auto* array = reinterpret_cast<IRefCount**>(
        GetTempRawBuffer_Hook(static_cast<unsigned>(mObjects.size()) * BYTES_PER_ENTRY, REGISTRY_BUFFER));
    int i = 0;
    for (const auto& [id, object] : mObjects)
        array[i++] = object.Get();
    *result = array;
    return *count;
}

void CSingleton::Clear() {
    // The objects go only once the table is empty, so one that looks at the
    // registry while it is destroyed finds a consistent, empty table.
    auto released = std::move(mObjects);
    mObjects.clear();
}
