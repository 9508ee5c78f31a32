#pragma once
// Animation files in a memory storage registered as the main data storage,
// and resources loaded from them by name.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "anim/AnimClasses.h"
#include "base/KavioBinding.h"
#include "kavio/IDataStorage.h"
#include "kavio/IGlobalVars.h"
#include "kavio/ISaveLoadSystem.h"
#include "tests/support/AnimationFiles.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TempFolder.h"

class CAnimFileFixture : public ::testing::Test {
protected:
    void SetUp() override {
        pStorage = GetKavioBinding().pSLS->CreateStorage("", STREAM_ACCESS_READ, STORAGE_TYPE_MEMORY);
        ASSERT_TRUE(pStorage);
        oStorageSlot.emplace(SINGLETON_MAIN_STORAGE, pStorage.Get());
    }

    void TearDown() override {
        oStorageSlot.reset();
        pStorage.Reset();
        FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)->RemoveVarsByPrefix("SharedResource.");
    }

    void WriteFile(const std::string& name, const Bytes& bytes) {
        CRefPtr<IDataStream> stream = pStorage->CreateStream(name.c_str(), STREAM_ACCESS_WRITE);
        ASSERT_TRUE(stream);
        ASSERT_EQ(stream->Write(bytes.data(), static_cast<int>(bytes.size())),
                  static_cast<int>(bytes.size()));
    }

    // Files on disk instead, read through file streams: a folder storage over
    // `folder` becomes the main data storage.
    bool UseFolderStorage(const CTempFolder& folder) {
        oStorageSlot.reset();
        pStorage = GetKavioBinding().pSLS->CreateStorage((folder.Windows() + "\\").c_str(),
                                                         STREAM_ACCESS_READ, STORAGE_TYPE_FOLDER);
        if (!pStorage)
            return false;
        oStorageSlot.emplace(SINGLETON_MAIN_STORAGE, pStorage.Get());
        return true;
    }

    // A new resource of that name; Load's answer goes to `loaded`.
    template <class T>
    CRefPtr<T> Loaded(const std::string& name, bool* loaded = nullptr) {
        CRefPtr<T> resource = new T;
        resource->SetSharedResourceName(name.c_str());
        const bool answer = resource->Load(1);
        if (loaded != nullptr)
            *loaded = answer;
        return resource;
    }

    CRefPtr<IDataStorage> pStorage;
    std::optional<CRegistrySlot> oStorageSlot;
};

// The module's classes in the common factory, as the program has them: a
// saved game re-creates its objects by them, and restored references are
// checked against them.
inline IObjectFactory* AnimClasses() {
    static IObjectFactory* const common = [] {
        static CBasicObjectFactory classes;
        for (const SAnimClass& each : GetAnimClasses())
            classes.RegisterType(each.classID, each.creator);
        ISaveLoadSystem* system = GetKavioBinding().pSLS;
        system->AddFactory(&classes);
        return system->GetFactory();
    }();
    return common;
}

inline std::vector<SAnimationOnFile> OnFile(
    const std::vector<SSpriteAnimationFormat::SAnimation>& animations) {
    std::vector<SAnimationOnFile> onFile;
    for (const SSpriteAnimationFormat::SAnimation& animation : animations)
        onFile.push_back({animation, {}, {}});
    return onFile;
}

// The first half of a file's bytes, as a file cut short holds them.
inline std::string FirstHalf(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
}

// A resource whose list was read as a saved game holds it.
template <class T>
CRefPtr<T> ResourceOf(const std::function<void(IStructureSaver*)>& writeList) {
    CRefPtr<T> resource = new T;
    resource->Serialize(Open(Save([&](IStructureSaver* saver) {
        saver->StartChunk(1);
        writeList(saver);
        saver->FinishChunk();
    })));
    return resource;
}

inline CRefPtr<SSpriteAnimationFormat> FormatOf(
    const std::vector<SSpriteAnimationFormat::SAnimation>& animations) {
    return ResourceOf<SSpriteAnimationFormat>(
        [&](IStructureSaver* saver) { WriteSpriteAnimations(saver, OnFile(animations)); });
}

inline CRefPtr<SSpritesPack> PackOf(const std::vector<SSpriteOnFile>& sprites) {
    return ResourceOf<SSpritesPack>([&](IStructureSaver* saver) { WriteSprites(saver, sprites); });
}

// The resource stored in a saved game as an object reference and read back:
// a new object of its class, which read what the resource wrote. Null when
// none came back.
template <class T>
CRefPtr<T> ThroughSavedGame(T* resource) {
    const Bytes saved = Save(
        [&](IStructureSaver* saver) {
            saver->StartChunk(1);
            saver->StoreObject(resource);
            saver->FinishChunk();
        },
        AnimClasses());
    CRefPtr<IStructureSaver> reader = Open(saved, AnimClasses());
    if (!reader->StartChunk(1))
        return nullptr;
    CRefPtr<T> copy = dynamic_cast<T*>(reader->LoadObject());
    reader->FinishChunk();
    return copy;
}
