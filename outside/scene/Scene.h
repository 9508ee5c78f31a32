#pragma once
// The scene module's stand-in: it draws nothing and plays nothing. The game
// checks no result of these calls, so each one only has to be there.

#include "outside/scene/ICamera.h"
#include "outside/scene/ICursor.h"
#include "outside/scene/IScene.h"
#include "outside/scene/ISceneResources.h"

// A scene service of its own run-time type for each identifier, so that the
// factory tells them apart.
template <int ID>
class CTSceneObject : public CTRefCount<ISceneObject> {
public:
    void Init(ISingleton* /*registry*/) override {}
};

class CScene : public CTRefCount<IScene> {
public:
    void Init(ISingleton* /*registry*/) override {}
    void PlaySound(const char* /*name*/, const CVec3& /*position*/, int /*setting1*/, int /*setting2*/,
                   int /*setting3*/, int /*setting4*/, int /*setting5*/, int /*setting6*/) override {}
    void OnInterfacesCleared() override {}
    void SetParticlesDensity(float /*density*/) override {}
    void OnScreenChanged() override {}
    IDebugInfo* GetDebugInfo() override { return &oDebugInfo; }
    IUIScreen* GetCurrentScreen() override { return nullptr; }
    // A flat ground seen from straight above, one world unit to a screen point.
    void GetGroundPoint(CVec3* ground, const CVec2& screenPoint, int /*flags*/) override {
        *ground = {screenPoint.x, screenPoint.y, 0.0f};
    }

private:
    class CDebugInfo : public IDebugInfo {
    public:
        void SetValue(const char* /*name*/, const char* /*text*/) override {}
    };

    CDebugInfo oDebugInfo;
};

// Goes wherever it is told.
class CCamera : public CTRefCount<ICamera> {
public:
    void Init(ISingleton* /*registry*/) override {}
    void SetPosition(const SCameraPosition& position) override { oPosition = position; }
    SCameraPosition* GetPosition(SCameraPosition* position) override {
        *position = oPosition;
        return position;
    }

private:
    SCameraPosition oPosition = {};
};

class CCursor : public CTRefCount<ICursor> {
public:
    void Init(ISingleton* /*registry*/) override {}
    void OnInterfacesCleared() override {}
    void SetCursorMode(int /*mode*/) override {}
    void OnSetCursor() override {}
    void SetCursorCode(int /*code*/) override {}
    void Show(bool /*show*/) override {}
    void SetScreenRect(int /*left*/, int /*top*/, int /*right*/, int /*bottom*/) override {}
    void Enable(bool /*enable*/) override {}
    void SetInputDisabled(bool /*disabled*/) override {}
    void SetPosition(int x, int y) override { oPosition = {static_cast<float>(x), static_cast<float>(y)}; }
    void SetSensitivity(float /*sensitivity*/) override {}
    CVec2* GetPosition(CVec2* position) override {
        *position = oPosition;
        return position;
    }

private:
    CVec2 oPosition = {};
};

// Holds no resource: nothing to publish, nothing to clear.
class CSceneResources : public CTRefCount<ISceneResources> {
public:
    bool Init() override { return true; }
    void SetSerialMode(int /*mode*/) override {}
    void SetReloadMode(int /*mode*/) override {}
    int Clear(int /*mode*/, int /*frame*/, int /*bytes*/) override { return 0; }
    void SetParticlesDensity(float /*density*/) override {}
};
