#pragma once
// The mission map's bridge: the container's slots, then the map's two.

#include "ui/IUIObjMap.h"
#include "ui/bridges/UIContainerBridge.h"
#include "ui/controls/objectives/UIObjMap.h"

class CUIObjMapBridge : public CTUIContainerBridge<IUIObjMap, CUIObjMap> {
public:
    void UpdateMapQuad() override { CUIObjMap::UpdateMapQuad(); }
    void SetMapTexture(IGFXTexture* texture) override { CUIObjMap::SetMapTexture(texture); }
};
