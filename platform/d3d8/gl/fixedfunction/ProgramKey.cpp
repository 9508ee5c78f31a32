/*
 * Boils the device's state down to the values that decide a program's code, and gives nothing when
 * one of them asks for more than the programs do. MakeProgramKey walks the texture stages up to
 * the first disabled one, then adds the alpha test, shading and lighting. What has no effect stays
 * 0, such as the alpha function without the alpha test or the material sources without lighting,
 * so draws that differ only there share a program.
 */
#include "platform/d3d8/gl/fixedfunction/ProgramKey.h"

#include <algorithm>

#include "platform/d3d8/gl/device/StateValues.h"

namespace {

constexpr DWORD TEXTURE_TRANSFORM_OFF = 0;
constexpr DWORD TEXTURE_TRANSFORM_COUNT2 = 2;
// The high bits of TEXCOORDINDEX choose generated coordinates.
constexpr DWORD TEXTURE_SET_MASK = 0xFFFF;
constexpr DWORD FLAT_SHADING = 1;
constexpr DWORD MATERIAL_SOURCE_MAX = 2;

bool IsOperation(DWORD operation) {
    return operation == STAGE_DISABLE || operation == STAGE_SELECT_FIRST ||
           operation == STAGE_SELECT_SECOND || operation == STAGE_MODULATE || operation == STAGE_ADD;
}

// The complement bit may accompany any argument: 0x12 leaves 2, the texture, and passes. Any other
// high bit survives the mask and makes the number too large, as 0x22 does.
bool IsArgument(DWORD argument) { return (argument & ~ARGUMENT_COMPLEMENT) <= ARGUMENT_FACTOR; }

// Fills the key first and checks it afterwards. With two texture sets in the vertex, index 5
// becomes 2, one past sets 0 and 1, so all missing sets lead to the same key.
std::optional<SStageKey> MakeStageKey(const SStateBlock& state, DWORD stage, const SVertexLayout& layout) {
    const auto& states = state.stageStates[stage];
    const SStageKey key = {
        states[D3DTSS_COLOROP],
        {states[D3DTSS_COLORARG1], states[D3DTSS_COLORARG2]},
        states[D3DTSS_ALPHAOP],
        {states[D3DTSS_ALPHAARG1], states[D3DTSS_ALPHAARG2]},
        std::min(states[D3DTSS_TEXCOORDINDEX], layout.textureSets),
        states[D3DTSS_TEXTURETRANSFORMFLAGS] == TEXTURE_TRANSFORM_COUNT2,
        state.textures[stage].Get() != nullptr,
    };
    const DWORD transform = states[D3DTSS_TEXTURETRANSFORMFLAGS];
    const bool argumentsKnown = IsArgument(key.colourArguments[0]) && IsArgument(key.colourArguments[1]) &&
                                IsArgument(key.alphaArguments[0]) && IsArgument(key.alphaArguments[1]);
    // The coordinate index is tested in its raw form because the key holds it clamped: 0x10000
    // would look there like a set the vertex merely lacks.
    if (!IsOperation(key.colourOperation) || !IsOperation(key.alphaOperation) || !argumentsKnown ||
        (states[D3DTSS_TEXCOORDINDEX] & ~TEXTURE_SET_MASK) != 0 ||
        (transform != TEXTURE_TRANSFORM_OFF && transform != TEXTURE_TRANSFORM_COUNT2))
        return std::nullopt;
    return key;
}

// The vertex colour a material source names, when the vertex has it.
DWORD MaterialSource(const SStateBlock& state, D3DRENDERSTATETYPE source, const SVertexLayout& layout) {
    const DWORD value = state.renderStates[source];
    if (!state.renderStates[D3DRS_COLORVERTEX] || value > MATERIAL_SOURCE_MAX)
        return 0;
    // A value of 0 also takes the hasSpecular branch, but then both outcomes below are 0, the
    // material.
    const bool present = value == 1 ? layout.hasDiffuse : layout.hasSpecular;
    return present ? value : 0;
}

// Returns false only for too many enabled lights. Pretransformed vertices are never lit, whatever
// the lighting state says.
bool AddLights(const SStateBlock& state, const SVertexLayout& layout, SProgramKey& key) {
    key.lighting = !layout.pretransformed && state.renderStates[D3DRS_LIGHTING] != FALSE;
    if (!key.lighting)
        return true;
    for (const auto& [index, light] : state.lights) {
        if (!light.enabled)
            continue;
        // Tested before the store, so a ninth enabled light ends the key instead of writing past
        // lightTypes. Disabled lights are skipped above and do not count.
        if (key.lightCount == MAX_ACTIVE_LIGHTS)
            return false;
        // The position in this array is the light's slot. SetLighting must walk the same map with
        // the same filter, or a slot would get the values of a light of another type.
        key.lightTypes[key.lightCount++] = light.light.Type;
    }
    key.diffuseSource = MaterialSource(state, D3DRS_DIFFUSEMATERIALSOURCE, layout);
    key.ambientSource = MaterialSource(state, D3DRS_AMBIENTMATERIALSOURCE, layout);
    key.specularSource = MaterialSource(state, D3DRS_SPECULARMATERIALSOURCE, layout);
    key.emissiveSource = MaterialSource(state, D3DRS_EMISSIVEMATERIALSOURCE, layout);
    return true;
}

}  // namespace

std::optional<SProgramKey> MakeProgramKey(const SStateBlock& state, const SVertexLayout& layout,
                                          bool triangles) {
    // The zeroing matters: keys are compared over whole arrays, including the stages and light
    // types beyond their counts.
    SProgramKey key = {};
    key.vertexFormat = state.vertexFormat;
    // stageCount is both the loop's index and its result, the number of stages before the first
    // disabled one.
    for (; key.stageCount < MAX_TEXTURE_STAGES; ++key.stageCount) {
        if (state.stageStates[key.stageCount][D3DTSS_COLOROP] == STAGE_DISABLE)
            break;
        // Comes after the disable test, so stage 3 may exist as long as it is off, and before the
        // store, which has room for stages 0 to 2 only.
        if (key.stageCount == PROGRAM_STAGES)
            return std::nullopt;
        const std::optional<SStageKey> stage = MakeStageKey(state, key.stageCount, layout);
        if (!stage)
            return std::nullopt;
        key.stages[key.stageCount] = *stage;
    }
    const DWORD alphaFunction = state.renderStates[D3DRS_ALPHAFUNC];
    if (state.renderStates[D3DRS_ALPHATESTENABLE] != FALSE) {
        if (alphaFunction < 1 || alphaFunction > COMPARE_ALWAYS)
            return std::nullopt;
        key.alphaFunction = alphaFunction;
    }
    key.specular = state.renderStates[D3DRS_SPECULARENABLE] != FALSE;
    key.flatShading = state.renderStates[D3DRS_SHADEMODE] == FLAT_SHADING;
    if (!AddLights(state, layout, key))
        return std::nullopt;
    key.shiftAtCorners = triangles && std::any_of(key.stages.begin(), key.stages.begin() + key.stageCount,
                                                  [](const SStageKey& stage) { return stage.hasTexture; });
    return key;
}
