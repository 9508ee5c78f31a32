/*
 * Opens a resource's file in two steps: the name and the extension variable lead to a data stream,
 * which the save system then wraps for reading. Failure at either step gives null.
 */
#include "anim/files/AnimationResource.h"

#include "base/KavioBinding.h"
#include "base/share/ResourceFiles.h"
#include "kavio/ISaveLoadSystem.h"

CRefPtr<IStructureSaver> CAnimationResource::OpenFile(const char* extensionVariable) const {
    CRefPtr<IDataStream> stream = OpenResourceFile(sName, extensionVariable);
    ISaveLoadSystem* system = GetKavioBinding().pSLS;
    if (!stream || system == nullptr)
        return nullptr;
    CRefPtr<IStructureSaver> saver = system->CreateStructureSaver(stream, SSM_READ, nullptr);
    if (!saver || !saver->HasMainData())
        return nullptr;
    return saver;
}
