#pragma once
// The mask manager (class and singleton 0x100C0001): every mask loaded once
// and kept under its name, handed to each window that names it, cleared and
// saved (by name, in chunk 113) with the other shared-resource managers.

#include "base/share/BasicShare.h"
#include "ui/IMaskManager.h"
#include "ui/IUIMask.h"

constexpr ChunkID CHUNK_MASK_TABLE = 113;

class CUIMaskShare : public CBasicShare<IUIMask, CLASS_ID_UI_MASK> {
public:
    CUIMaskShare() : CBasicShare(CHUNK_MASK_TABLE, ".tga") {}
};

class CMaskManager : public CTRefCount<IMaskManager> {
public:
    // The table's chunk.
    int Serialize(IStructureSaver* saver) override;
    // Publishes "SharedResource.Mask.Ext"; true.
    bool Init() override;
    void SetSerialMode(int mode) override { oMasks.SetSerialMode(mode); }
    void SetReloadMode(int mode) override { oMasks.SetReloadMode(mode); }
    // SHARED_CLEAR_ALL drops every mask, emptying those still held; any
    // other mode only the masks that no window holds. Returns how many went.
    int Clear(int mode, int frame, int bytes) override;
    IUIMask* GetMask(const char* name) override;
    const char* GetMaskName(IUIMask* mask) override;

protected:
    // Back to an empty table with the first modes.
    void ClearContents() override;

private:
    CUIMaskShare oMasks;
};
