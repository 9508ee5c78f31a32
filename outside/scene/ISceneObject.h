#pragma once
// The scene module's services that start with the singleton registry. The
// module's identifiers and the objects the game creates from it are here.

#include "base/RefCount.h"

class ISingleton;

constexpr int SCENE_MODULE_ID = 0x10060001;
constexpr int CLASS_ID_SCENE = 0x10060001;
constexpr int CLASS_ID_SCENE_OBJECT_2 = 0x10060002;
constexpr int CLASS_ID_SCENE_OBJECT_3 = 0x10060003;
constexpr int CLASS_ID_CURSOR = 0x10060004;

class ISceneObject : public IRefCount {
public:
    // Once, before the object is registered under its class identifier.
    virtual void Init(ISingleton* registry) = 0;
};
