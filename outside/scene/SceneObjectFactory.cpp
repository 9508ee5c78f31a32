/*
 * Makes the scene module's classes available by class identifier: the factory's constructor
 * registers each type, and the module descriptor at the end publishes the factory under
 * SCENE_MODULE_ID.
 */
#include "base/ModuleDescriptor.h"
#include "outside/scene/Scene.h"
#include "outside/scene/VideoPlayer.h"

namespace {

class CSceneObjectFactory : public CBasicObjectFactory {
public:
    CSceneObjectFactory() {
        RegisterType<CCamera>(CLASS_ID_SCENE_OBJECT_3);
        RegisterType<CScene>(CLASS_ID_SCENE);
        // The identifier is also the template argument, which gives this registration a type of
        // its own.
        RegisterType<CTSceneObject<CLASS_ID_SCENE_OBJECT_2>>(CLASS_ID_SCENE_OBJECT_2);
        RegisterType<CCursor>(CLASS_ID_CURSOR);
        RegisterType<CVideoPlayer>(CLASS_ID_VIDEO_PLAYER);
        RegisterType<CSceneResources>(SINGLETON_SCENE_RESOURCES);
    }
};

CSceneObjectFactory theFactory;

}  // namespace

DEFINE_MODULE_DESCRIPTOR("Scene", SCENE_MODULE_ID, theFactory, nullptr)
