/*
 * Puts a device's drawing state at the values Direct3D starts from, and answers two small
 * questions about it: which light stands in for an index that was never set, and whether a
 * transform number may be used as an index. ResetStateBlock clears whole arrays first and then
 * lays the other values over them, so its order matters. Nothing here calls GL; the drawing code
 * reads the stored numbers later and translates them.
 */
#include "platform/d3d8/gl/device/StateBlock.h"

#include <bit>

#include "platform/d3d8/gl/device/StateValues.h"

namespace {

struct SInitialState {
    DWORD state;
    DWORD value;
};

// Float states are stored as their bit pattern in a DWORD: 1.0f becomes 0x3F800000. A plain
// conversion would store the integer 1 instead.
constexpr DWORD FloatBits(float value) { return std::bit_cast<DWORD>(value); }

// Direct3D's values for the initial states, under names of our own so that
// they never meet the Direct3D names of the same values.
constexpr DWORD GOURAUD_SHADING = 2;
constexpr DWORD BLEND_ONE = 2;
constexpr DWORD BLEND_ZERO = 1;
constexpr DWORD BLEND_ADD = 1;
constexpr DWORD STENCIL_KEEP = 1;
constexpr DWORD MATERIAL_FROM_DIFFUSE = 1;
constexpr DWORD MATERIAL_FROM_SPECULAR = 2;
constexpr DWORD ALL_CHANNELS = 0xF;
constexpr DWORD ALL_BITS = 0xFFFFFFFF;
constexpr DWORD OPAQUE_WHITE = 0xFFFFFFFF;

// The states whose initial value is not 0.
constexpr SInitialState INITIAL_RENDER_STATES[] = {
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_SHADEMODE, GOURAUD_SHADING},
    {D3DRS_ZWRITEENABLE, TRUE},
    {D3DRS_SRCBLEND, BLEND_ONE},
    {D3DRS_DESTBLEND, BLEND_ZERO},
    {D3DRS_CULLMODE, CULL_COUNTER_CLOCKWISE},
    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
    {D3DRS_ALPHAFUNC, COMPARE_ALWAYS},
    {D3DRS_FOGEND, FloatBits(1.0f)},
    {D3DRS_FOGDENSITY, FloatBits(1.0f)},
    {D3DRS_STENCILFAIL, STENCIL_KEEP},
    {D3DRS_STENCILZFAIL, STENCIL_KEEP},
    {D3DRS_STENCILPASS, STENCIL_KEEP},
    {D3DRS_STENCILFUNC, COMPARE_ALWAYS},
    {D3DRS_STENCILMASK, ALL_BITS},
    {D3DRS_STENCILWRITEMASK, ALL_BITS},
    {D3DRS_TEXTUREFACTOR, OPAQUE_WHITE},
    {D3DRS_CLIPPING, TRUE},
    {D3DRS_LIGHTING, TRUE},
    {D3DRS_COLORVERTEX, TRUE},
    {D3DRS_DIFFUSEMATERIALSOURCE, MATERIAL_FROM_DIFFUSE},
    {D3DRS_SPECULARMATERIALSOURCE, MATERIAL_FROM_SPECULAR},
    {D3DRS_COLORWRITEENABLE, ALL_CHANNELS},
    {D3DRS_BLENDOP, BLEND_ADD},
};

// Stage 0 modulates the texture by the diffuse colour; later stages are off.
constexpr DWORD TEXTURE_OPERAND = 2;
constexpr DWORD CURRENT_OPERAND = 1;
constexpr DWORD DISABLE_OPERATION = 1;
constexpr DWORD MODULATE_OPERATION = 4;
constexpr DWORD SELECT_FIRST_OPERATION = 2;
constexpr DWORD WRAP_ADDRESS = 1;

constexpr D3DMATRIX IDENTITY = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

}  // namespace

// Writes every field of the block, so it does not depend on what the block held before, and bound
// textures and buffers are replaced by null.
void ResetStateBlock(SStateBlock& state, bool autoDepthStencil) {
    // Must come before the table loop, which sets only the exceptions to 0.
    state.renderStates.fill(0);
    for (const SInitialState& initial : INITIAL_RENDER_STATES)
        state.renderStates[initial.state] = initial.value;
    // Kept out of the table because it depends on the argument.
    state.renderStates[D3DRS_ZENABLE] = autoDepthStencil ? TRUE : FALSE;
    for (DWORD stage = 0; stage < MAX_TEXTURE_STAGES; ++stage) {
        std::array<DWORD, SStateBlock::STAGE_STATE_COUNT>& stageStates = state.stageStates[stage];
        stageStates.fill(0);
        // With the later stages disabled, MakeProgramKey stops at stage 1, so an untouched state
        // gives a program of one stage.
        stageStates[D3DTSS_COLOROP] = stage == 0 ? MODULATE_OPERATION : DISABLE_OPERATION;
        stageStates[D3DTSS_COLORARG1] = TEXTURE_OPERAND;
        stageStates[D3DTSS_COLORARG2] = CURRENT_OPERAND;
        stageStates[D3DTSS_ALPHAOP] = stage == 0 ? SELECT_FIRST_OPERATION : DISABLE_OPERATION;
        stageStates[D3DTSS_ALPHAARG1] = TEXTURE_OPERAND;
        stageStates[D3DTSS_ALPHAARG2] = CURRENT_OPERAND;
        // Each stage starts with the texture set of its own number, stage 3 with set 3.
        // MakeStageKey deals with sets the vertex lacks.
        stageStates[D3DTSS_TEXCOORDINDEX] = stage;
        stageStates[D3DTSS_ADDRESSU] = WRAP_ADDRESS;
        stageStates[D3DTSS_ADDRESSV] = WRAP_ADDRESS;
        // The mip filter keeps the 0 from the fill above, which MinifyingFilter takes as sampling
        // without mip levels.
        stageStates[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
        stageStates[D3DTSS_MINFILTER] = D3DTEXF_POINT;
    }
    state.transforms.fill(IDENTITY);
    state.textures.fill(nullptr);
    state.streams.fill(SStateBlock::SStream{nullptr, 0});
    state.indices = nullptr;
    state.baseVertexIndex = 0;
    state.vertexFormat = 0;
    state.lights.clear();
    state.material = D3DMATERIAL8{};
}

D3DLIGHT8 DefaultLight() {
    D3DLIGHT8 light = {};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 0.0f};
    light.Direction = D3DVECTOR{0.0f, 0.0f, 1.0f};
    return light;
}

// Guards the index into the transforms array. World matrices start at 256, so 256 to 511 pass and
// 512 fails; numbers in the gaps, such as 4 or 24, fail too.
bool IsTransformState(D3DTRANSFORMSTATETYPE state) {
    return state == D3DTS_VIEW || state == D3DTS_PROJECTION ||
           (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7) ||
           (state >= D3DTS_WORLD && state < SStateBlock::TRANSFORM_COUNT);
}
