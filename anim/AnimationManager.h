#pragma once
// The animation manager while no animation can be loaded yet: a registered
// manager with its modes and the extensions of its four kinds published.

#include "anim/IAnimationManager.h"
#include "base/share/SharedManagerShell.h"

class CAnimationManager : public CTSharedManagerShell<IAnimationManager> {
public:
    CAnimationManager()
        : CTSharedManagerShell({{"SharedResource.Sprite.Animation.Ext", ""},
                                {"SharedResource.ComplexSprite.Animation.Ext", ""},
                                {"SharedResource.Mesh.Skeleton.Ext", ""},
                                {"SharedResource.Mesh.Animation.Ext", ""}}) {}
};
