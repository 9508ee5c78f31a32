/*
 * Lets code that needs an engine, a timer, input or a game service run without one: each class
 * overrides an interface's methods with stubs and leaves reference counting to CTRefCount. No
 * class here has a data member or calls another, so a value set never shows in its getter and the
 * stubs need no order of calls. An override returning {} gives false, zero or a null pointer
 * according to its return type, so a caller that takes false for failure sees Init fail. A method
 * added to an interface as pure virtual needs a stub here too, or the class turns abstract and its
 * doubles can't be created.
 */
#pragma once
// Modules that answer every call with nothing: the graphics and sound
// engines, the texture manager, the game timer and the outside modules'
// services. A test
// derives from one and overrides the calls it records.

#include "base/RefCount.h"
#include "game/multiplayer/ITransceiver.h"
#include "game/shell/IGameTimer.h"
#include "gfx/IGFX.h"
#include "gfx/IGFXFont.h"
#include "gfx/ITextureManager.h"
#include "outside/ailogic/IAILogic.h"
#include "outside/input/IInput.h"
#include "outside/scene/ICursor.h"
#include "outside/scene/IScene.h"
#include "outside/scene/ISceneResources.h"
#include "sfx/ISFX.h"

// Out parameters are left as the caller had them, and creators and locks give null, so code that
// goes on to use such a result needs a double that overrides the method.
class CNullGFX : public CTRefCount<IGFX> {
public:
    // False, so a caller that checks it takes its failure path. A double that must pass for a
    // working engine overrides this and IsDeviceReady.
    bool Init(const char*, HWND) override { return {}; }
    bool Done() override { return {}; }
    bool Clear(int, const D3DRECT*, DWORD, D3DCOLOR, float, DWORD) override { return {}; }
    void ClearCache() override {}
    bool SetMode(int, int, int, int, int, int) override { return {}; }
    int GetVideoCard() override { return {}; }
    int SetWindowPosition(int, int) override { return {}; }
    // Gives null, not the caller's RECT, which also stays unwritten, so the result can't be
    // dereferenced.
    RECT* GetScreenRect(RECT*) override { return {}; }
    int GetBitsPerPixel() override { return {}; }
    const char* GetAdapterDescription() override { return {}; }
    const SDisplayMode* GetDisplayModes() override { return {}; }
    void PushViewport() override {}
    bool PopViewport() override { return {}; }
    bool SetViewportSize(int, int) override { return {}; }
    bool SetViewport(int, int, int, int, float, float) override { return {}; }
    bool SetWorldMatrices(int, const CMatrix4*, int) override { return {}; }
    bool SetViewMatrix(const CMatrix4&) override { return {}; }
    bool SetProjectionMatrix(const CMatrix4&) override { return {}; }
    bool SetTransform(int, const CMatrix4&) override { return {}; }
    bool Begin2D() override { return {}; }
    bool End2D() override { return {}; }
    // The five matrix getters give null, not an identity matrix. A double that overrides one must
    // return a matrix that outlives the call, such as a member.
    const CMatrix4* GetViewMatrix() override { return {}; }
    const CMatrix4* GetViewRotationMatrix() override { return {}; }
    const CMatrix4* GetInverseViewMatrix() override { return {}; }
    const CMatrix4* GetProjectionMatrix() override { return {}; }
    const CMatrix4* GetViewportMatrix() override { return {}; }
    // Writes no planes: the caller's array keeps what it held, as do the two vectors passed to
    // GetPickRay.
    void GetFrustumPlanes(CVec4*) override {}
    void GetPickRay(const CVec2&, CVec3*, CVec3*) override {}
    bool SetSpotLight(int, const SSpotLight&) override { return {}; }
    bool SetPointLight(int, const SPointLight&) override { return {}; }
    bool SetDirectionalLight(int, const SDirectionalLight&) override { return {}; }
    // HRESULT is an integer, so {} is 0, which is S_OK: this method and SetMaterial report success
    // while the bool setters around them report false.
    HRESULT EnableLight(int, bool) override { return {}; }
    HRESULT SetMaterial(const SMaterial&) override { return {}; }
    bool SetTexture(int, IGFXBaseTexture*) override { return {}; }
    bool SetWireframe(bool) override { return {}; }
    bool SetCullMode(int) override { return {}; }
    bool SetDepthMode(int, int) override { return {}; }
    bool SetLighting(bool) override { return {}; }
    bool SetSpecular(bool) override { return {}; }
    bool SetFont(IGFXFont*) override { return {}; }
    bool IsDeviceReady() override { return {}; }
    // A caller that draws only when this gives true skips its drawing, so a double that records
    // draw calls may have to return true here.
    bool BeginScene() override { return {}; }
    bool EndScene() override { return {}; }
    bool Present() override { return {}; }
    bool SetRenderTarget(IGFXRTexture*) override { return {}; }
    void SetOptBuffers(bool) override {}
    // Null even when an existing buffer is passed as the last argument; CreateIndices and
    // CreateTexture do the same.
    IGFXVertices* CreateVertices(int, DWORD, int, int, IGFXVertices*) override { return {}; }
    IGFXIndices* CreateIndices(int, int, int, int, IGFXIndices*) override { return {}; }
    bool SelectStaticVertices(int, DWORD, int) override { return {}; }
    bool DropStaticVertices() override { return {}; }
    bool SelectStaticIndices(int, int, int) override { return {}; }
    bool DropStaticIndices() override { return {}; }
    // There is no memory behind the null, so a double for code that fills the vertices must return
    // a buffer with room for all it writes. LockTempIndices needs the same.
    void* LockTempVertices(int, DWORD, int) override { return {}; }
    void* LockTempIndices(int, int, int) override { return {}; }
    IGFXTexture* CreateTexture(int, int, int, int, int, IGFXTexture*) override { return {}; }
    IGFXRTexture* CreateRenderTarget(int, int) override { return {}; }
    bool CopyTexture(IGFXTexture*, IGFXTexture*, bool) override { return {}; }
    bool DrawIndexed(IGFXVertices*, IGFXIndices*) override { return {}; }
    bool DrawTemp() override { return {}; }
    bool DrawMesh(IGFXMesh*, const CMatrix4*, int) override { return {}; }
    bool DrawString(const char*, int, int, D3DCOLOR) override { return {}; }
    bool DrawStringW(const wchar_t*, int, int, D3DCOLOR) override { return {}; }
    bool DrawText(IGFXText*, const RECT&, int, int) override { return {}; }
    bool DrawRects(const SDrawRect*, int, bool) override { return {}; }
    bool SetGammaRamp(const D3DGAMMARAMP*, bool) override { return {}; }
    bool GetGammaRamp(D3DGAMMARAMP*) override { return {}; }
    void SetGamma(float, float, float) override {}
    // The three floats aren't written, so variables the caller left unset stay unset, and values
    // given to SetGamma can't be read back.
    void GetGamma(float*, float*, float*) override {}
    bool TakeScreenshot(IImage*) override { return {}; }
    // Both frame counters stay at 0 however often Present is called, so code that looks for a
    // change sees none.
    int GetFrameCounter1() override { return {}; }
    int GetFrameCounter2() override { return {}; }
    bool ApplyRenderStatePreset(int) override { return {}; }
};

// Keeps no sound state: after Start, EnableSFX(true) or SetStreamVolume(0.5f), the matching
// queries still give false, false and 0.
class CNullSFX : public CTRefCount<ISFX> {
public:
    bool IsStarted() override { return {}; }
    bool Start(HWND, int, int, int, int) override { return {}; }
    void Stop() override {}
    void EnableSFX(bool) override {}
    void EnableStreams(bool) override {}
    bool IsSFXEnabled() override { return {}; }
    bool IsStreamsEnabled() override { return {}; }
    void SetDistanceFactor(float) override {}
    void SetRolloffFactor(float) override {}
    void SetSFXMasterVolume(float) override {}
    int GetSFXMasterVolume() override { return {}; }
    void SetStreamMasterVolume(float) override {}
    void PlayStream(const char*, bool, int) override {}
    void StopStream(int) override {}
    bool IsStreamPlaying() override { return {}; }
    void SetStreamVolume(float) override {}
    float GetStreamVolume() override { return {}; }
    // The same 0 for each sound, so two sounds can't be told apart by this result.
    int PlaySound(ISound*, bool, unsigned int) override { return {}; }
    void UpdateSound(ISound*) override {}
    void StopSoundByKey(ISound*) override {}
    int StopChannel(int) override { return {}; }
    void Update() override {}
    bool PauseAll(bool) override { return {}; }
    bool PauseStream(bool) override { return {}; }
    bool IsPaused() override { return {}; }
    // False even right after PlaySound, so code that waits for a sound to end goes on at once.
    bool IsPlaying(ISound*) override { return {}; }
    unsigned int GetPosition(ISound*) override { return {}; }
    void SetPosition(ISound*, unsigned int) override {}
};

// Time stands still at 0: the difference of two readings is 0 - 0 = 0, so a loop that waits for
// time to pass doesn't end unless a double overrides the reading it uses.
class CNullGameTimer : public CTRefCount<IGameTimer> {
public:
    int SetSpeed(int) override { return 0; }
    void Init() override {}
    // The timer objects are null while the direct readings below give 0, so code that reads time
    // through an object needs a double that supplies one.
    ISingleTimer* GetGameTimer() override { return nullptr; }
    ISingleTimer* GetAbsTimer() override { return nullptr; }
    ISingleTimer* GetRealTimer() override { return nullptr; }
    Milliseconds GetGameTime() override { return 0; }
    Milliseconds GetAbsTime() override { return 0; }
    Milliseconds GetRealTime() override { return 0; }
    ISegmentTimer* GetSegmentTimer1() override { return nullptr; }
    ISegmentTimer* GetSegmentTimer2() override { return nullptr; }
    Milliseconds GetSegmentTime1() override { return 0; }
    Milliseconds GetSegmentTime2() override { return 0; }
    void PauseGame(bool, int) override {}
    void PauseAbs(bool, int) override {}
    // Stays 0, and IsPausedBy stays false, even after PauseGame or PauseAbs, since neither records
    // its arguments.
    int GetPauseReason() override { return 0; }
    bool IsPausedBy(int) override { return false; }
    void SetFixedRate(float) override {}
    void Update(const Milliseconds&) override {}
    // Gives 0, not the speed last passed to SetSpeed.
    int GetSpeed() override { return 0; }
};

class CNullTextureManager : public CTRefCount<ITextureManager> {
public:
    bool Init() override { return {}; }
    void SetSerialMode(int) override {}
    void SetReloadMode(int) override {}
    int Clear(int, int, int) override { return {}; }
    // Null whatever the name, so callers must cope with a missing texture or be given a double
    // that returns one.
    IGFXTexture* GetTexture(const char*) override { return {}; }
    const char* GetTextureName(IGFXTexture*) override { return {}; }
    void SetTextureQuality(int) override {}
};

class CNullGFXFont : public CTRefCount<IGFXFont> {
public:
    void SwapData(ISharedResource*) override {}
    // Reads the count through GetRefCountWord instead of giving a fixed 0, so code that decides by
    // the number of references sees a real one.
    uint32_t GetRefCount() override { return GetRefCountWord(); }
    // An empty string, not null, so callers can compare or copy it as text. A name given to
    // SetSharedResourceName isn't kept.
    const char* GetSharedResourceName() override { return ""; }
    void SetSharedResourceName(const char*) override {}
    bool Load(int) override { return {}; }
    void Unload() override {}
    int GetHeight() override { return {}; }
    int GetLineSpacing() override { return {}; }
    int GetMetric2() override { return {}; }
    int GetMetric3() override { return {}; }
    // A null pointer, unlike the zeros of the number getters, so reading a field through it needs
    // an override.
    const SFontMetrics* GetMetrics() override { return {}; }
    // Zero for any text, so a check against a positive width limit passes and wrapping isn't
    // exercised.
    float GetTextWidthW(const wchar_t*, int) override { return {}; }
    float GetTextWidth(const char*, int) override { return {}; }
};

class CNullScene : public CTRefCount<IScene> {
public:
    void Init(ISingleton*) override {}
    void PlaySound(const char*, const CVec3&, int, int, int, int, int, int) override {}
    void OnInterfacesCleared() override {}
    void SetParticlesDensity(float) override {}
    void OnScreenChanged() override {}
    IDebugInfo* GetDebugInfo() override { return nullptr; }
    IUIScreen* GetCurrentScreen() override { return nullptr; }
    // Assigns through the pointer, so ground must not be null. The result is the same for any
    // screen point.
    void GetGroundPoint(CVec3* ground, const CVec2&, int) override { *ground = {}; }
};

class CNullSceneResources : public CTRefCount<ISceneResources> {
public:
    // False, so a caller that checks it stops there unless a double overrides it.
    bool Init() override { return {}; }
    void SetSerialMode(int) override {}
    void SetReloadMode(int) override {}
    int Clear(int, int, int) override { return {}; }
    void SetParticlesDensity(float) override {}
};

class CNullCursor : public CTRefCount<ICursor> {
public:
    void Init(ISingleton*) override {}
    void OnInterfacesCleared() override {}
    void SetCursorMode(int) override {}
    void OnSetCursor() override {}
    void SetCursorCode(int) override {}
    void Show(bool) override {}
    void SetScreenRect(int, int, int, int) override {}
    void Enable(bool) override {}
    void SetInputDisabled(bool) override {}
    void SetPosition(int, int) override {}
    void SetSensitivity(float) override {}
    // Fills the caller's object and hands back the same pointer, so the result can be used
    // directly; position must not be null. Coordinates given to SetPosition don't show here.
    CVec2* GetPosition(CVec2* position) override {
        *position = {};
        return position;
    }
};

class CNullInput : public CTRefCount<IInput> {
public:
    bool Init(HWND) override { return {}; }
    void SetDeviceMode(int, bool) override {}
    bool IsDeviceEnabled(int) override { return {}; }
    void AddMouseEvent(int, int, int, DWORD, int) override {}
    void SetActive(bool) override {}
    void PostMessage(int, int) override {}
    // False with the argument untouched, as in GetMessage, so a loop that reads until false ends
    // at once. A double that returns true must return false in the end, or such a loop never
    // stops.
    bool GetCommand(SMainLoopCommand&) override { return {}; }
    bool GetMessage(SInputMessage&) override { return {}; }
    void RegisterCommandName(const char*, int) override {}
    void UnregisterCommandName(const char*) override {}
    void SetCodePage(int) override {}
    bool SerializeSettings(IDataTree*) override { return {}; }
    bool IsSettingsChanged() override { return {}; }
    bool LoadDefaultSettings(IDataTree*, bool) override { return {}; }
    // Null for any name, so code that reads an axis needs a double that supplies one.
    IInputAxis* GetAxis(const char*, float) override { return nullptr; }
};

class CNullTransceiver : public CTRefCount<ITransceiver> {
public:
    void Init(ISingleton*, int) override {}
    void Done() override {}
    void Reset() override {}
    void SetLatency(int) override {}
    void Segment() override {}
    // Each group gets 0, so a test that must tell groups apart has to hand out its own ids.
    GroupID RegisterGroup(SGroupUnit*, int) override { return 0; }
    void UnregisterGroup(int) override {}
    void GroupCommand(const SUnitOrder*, int, bool) override {}
    GroupID UnitCommand(const SUnitOrder*) override { return 0; }
    void ShowAreas(int, int, bool) override {}
    void AddCommand(IAILogicCommand*) override {}
    // One, not 0, so a loop over the players runs once and a division by the count is defined.
    int GetNumPlayers() override { return 1; }
    bool JoinGame(const char*, int, bool, const char*) override { return false; }
    void ResetMultiplayer() override {}
    void ShowServersList() override {}
    void TogglePause() override {}
    void ChangeSpeed(int) override {}
    void DropPlayerByName(const wchar_t*) override {}
    void SetTimeOut(bool) override {}
    float GetGameTime() override { return 0.0f; }
    // False, so a caller that checks it takes the mission for not ready.
    bool PrepareMission() override { return false; }
    void SetOutOfSync() override {}
    void LeaveGame() override {}
};

class CNullAILogic : public CTRefCount<IAILogic> {
public:
    IAILogicPart* GetSubObject() override { return {}; }
    void SetDifficulty(int) override {}
    bool IsSuspended() override { return false; }
    void UnitCommand(const SUnitOrder*, GroupID, int) override {}
    // The same 0 on each call, so groups registered under new ids all share one.
    int GetNewGroupID() override { return 0; }
    void RegisterGroup(IRefCount* const*, int, GroupID) override {}
    void UnregisterGroup(GroupID) override {}
    void GroupCommand(const SUnitOrder*, GroupID, bool) override {}
    void ShowAreas(int, int, bool) override {}
    // Zero for any object, while GetObjectByID gives null for any id, 0 included, so an object
    // can't be found again through its id.
    int GetObjectID(IRefCount*) override { return 0; }
    IRefCount* GetObjectByID(int) override { return nullptr; }
    void Segment() override {}
    void SetLocalPlayer(int, int) override {}
    void SetNumPlayers(int) override {}
    void SetMultiplayerMode(int) override {}
    // Leaves the array as passed, so no ids are written for the caller to read.
    void UnitsToIDs(SGroupUnit*, int) override {}
    void OnStartPhase() override {}
    void DropPlayer(int) override {}
    void EndGame() override {}
    // False, as is IsSuspended, so the logic reads as running even after EndGame.
    bool IsGameTimeStopped() override { return false; }
};
