/*
 * Translates the Direct3D numbers for blending, depth, stencil, culling and sampling into calls on
 * the current GL context. ApplyOutputStates runs three groups in turn and stops at the first one
 * holding a number without a GL match. Each group looks up its numbers before its first GL call,
 * so a failing group changes nothing itself, while the groups before it stay applied.
 * ApplyStageTextures works the same way, stage by stage.
 */
#include "platform/d3d8/gl/fixedfunction/OutputStates.h"

#include <optional>

#include "platform/d3d8/gl/device/StateValues.h"

namespace {

constexpr DWORD CULL_NONE = 1;
constexpr DWORD CULL_CLOCKWISE = 2;
constexpr DWORD FILTER_NONE = 0;
constexpr DWORD FILTER_POINT = 1;
constexpr DWORD FILTER_LINEAR = 2;
constexpr DWORD ADDRESS_WRAP = 1;
constexpr DWORD ADDRESS_MIRROR = 2;
constexpr DWORD ADDRESS_CLAMP = 3;

// Direct3D's numbering starts at 1 in each of these tables.
constexpr GLenum BLEND_FACTORS[] = {GL_ZERO,
                                    GL_ONE,
                                    GL_SRC_COLOR,
                                    GL_ONE_MINUS_SRC_COLOR,
                                    GL_SRC_ALPHA,
                                    GL_ONE_MINUS_SRC_ALPHA,
                                    GL_DST_ALPHA,
                                    GL_ONE_MINUS_DST_ALPHA,
                                    GL_DST_COLOR,
                                    GL_ONE_MINUS_DST_COLOR,
                                    GL_SRC_ALPHA_SATURATE};
constexpr GLenum BLEND_EQUATIONS[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN,
                                      GL_MAX};
constexpr GLenum COMPARISONS[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                  GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
constexpr GLenum STENCIL_OPERATIONS[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                         GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};

// Looks up a number that counts from 1; N comes from the array, so a table can grow without a
// second change. Blend factor 5 reads entry 4, GL_SRC_ALPHA; 0 and 12 give nothing, as that table
// has 11 entries.
template <size_t N>
std::optional<GLenum> FromTable(const GLenum (&table)[N], DWORD value) {
    // The test for 0 has to come before the subtraction: value is unsigned, so 0 - 1 would wrap to
    // a huge index.
    if (value < 1 || value > N)
        return std::nullopt;
    return table[value - 1];
}

// Turns a masked bit into a proper GL boolean: 8 becomes GL_TRUE, not the number 8.
GLboolean IsSet(DWORD value) { return value != FALSE ? GL_TRUE : GL_FALSE; }

void Enable(GLenum capability, bool enabled) {
    if (enabled)
        glEnable(capability);
    else
        glDisable(capability);
}

// The factors and the equation are looked up even while blending is off, so a number without a
// match fails the draw either way.
bool ApplyBlending(const SStateBlock& state) {
    const auto source = FromTable(BLEND_FACTORS, state.renderStates[D3DRS_SRCBLEND]);
    const auto destination = FromTable(BLEND_FACTORS, state.renderStates[D3DRS_DESTBLEND]);
    const auto equation = FromTable(BLEND_EQUATIONS, state.renderStates[D3DRS_BLENDOP]);
    if (!source || !destination || !equation)
        return false;
    Enable(GL_BLEND, state.renderStates[D3DRS_ALPHABLENDENABLE] != FALSE);
    glBlendFunc(*source, *destination);
    glBlendEquation(*equation);
    const DWORD channels = state.renderStates[D3DRS_COLORWRITEENABLE];
    glColorMask(IsSet(channels & 4), IsSet(channels & 2), IsSet(channels & 1), IsSet(channels & 8));
    return true;
}

// All five numbers must have a match even when the depth or stencil test is off. A target without
// a depth buffer turns both tests off, whatever the states say.
bool ApplyDepthAndStencil(const SStateBlock& state, const SDrawTarget& target) {
    const auto depthTest = FromTable(COMPARISONS, state.renderStates[D3DRS_ZFUNC]);
    const auto stencilTest = FromTable(COMPARISONS, state.renderStates[D3DRS_STENCILFUNC]);
    const auto fail = FromTable(STENCIL_OPERATIONS, state.renderStates[D3DRS_STENCILFAIL]);
    const auto depthFail = FromTable(STENCIL_OPERATIONS, state.renderStates[D3DRS_STENCILZFAIL]);
    const auto pass = FromTable(STENCIL_OPERATIONS, state.renderStates[D3DRS_STENCILPASS]);
    if (!depthTest || !stencilTest || !fail || !depthFail || !pass)
        return false;
    const bool hasDepth = target.depth != nullptr;
    // With depth buffering off the buffer is neither tested nor written,
    // whatever the write switch says.
    const bool depthOn = hasDepth && state.renderStates[D3DRS_ZENABLE] != FALSE;
    Enable(GL_DEPTH_TEST, depthOn);
    glDepthFunc(*depthTest);
    glDepthMask(depthOn && state.renderStates[D3DRS_ZWRITEENABLE] != FALSE ? GL_TRUE : GL_FALSE);
    // The order of the conditions matters: target.depth is read only once hasDepth has shown that
    // it is not null.
    Enable(GL_STENCIL_TEST,
           hasDepth && target.depth->stencilBits > 0 && state.renderStates[D3DRS_STENCILENABLE] != FALSE);
    // The mask here applies to the comparison, to the reference as well as the stored value;
    // glStencilMask below limits which bits are written.
    glStencilFunc(*stencilTest, static_cast<GLint>(state.renderStates[D3DRS_STENCILREF]),
                  state.renderStates[D3DRS_STENCILMASK]);
    glStencilOp(*fail, *depthFail, *pass);
    glStencilMask(state.renderStates[D3DRS_STENCILWRITEMASK]);
    return true;
}

// Takes solid and wireframe filling only; point filling and unknown cull modes return false before
// GL is touched.
bool ApplyRasterisation(const SStateBlock& state, const SDrawTarget& target) {
    const DWORD cull = state.renderStates[D3DRS_CULLMODE];
    const DWORD fill = state.renderStates[D3DRS_FILLMODE];
    if (cull < CULL_NONE || cull > CULL_COUNTER_CLOCKWISE ||
        (fill != D3DFILL_SOLID && fill != D3DFILL_WIREFRAME))
        return false;
    // Winding is judged on the picture as Direct3D shows it; a target that
    // keeps its top row at GL's row 0 holds that picture upside down, which
    // turns every winding round.
    Enable(GL_CULL_FACE, cull != CULL_NONE);
    // The comparison flips the answer for a target with its top row first. Culling
    // counter-clockwise (3) on an ordinary target gives false, so clockwise faces are the front
    // and the others are dropped; with topRowFirst it gives true and the front becomes
    // counter-clockwise.
    const bool cullsClockwise = (cull == CULL_CLOCKWISE) != target.topRowFirst;
    glFrontFace(cullsClockwise ? GL_CCW : GL_CW);
    // The culled side stays the back; the choice of winding is made through glFrontFace alone.
    glCullFace(GL_BACK);
    glPolygonMode(GL_FRONT_AND_BACK, fill == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL);
    // Flat shading takes the first vertex's colours, as Direct3D does.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    // No state in the block asks for a scissor, so one left on by earlier work would cut the draw.
    glDisable(GL_SCISSOR_TEST);
    return true;
}

// Translates filtering within one level. FILTER_NONE has no match here, so a magnifying filter of
// 0 fails the stage.
std::optional<GLint> Filter(DWORD filter) {
    if (filter == FILTER_POINT)
        return GL_NEAREST;
    if (filter == FILTER_LINEAR)
        return GL_LINEAR;
    return std::nullopt;
}

// GL packs two Direct3D filters into one value: the filter within a level is named first, the one
// between levels second. Linear (2) with mip filter point (1) gives GL_LINEAR_MIPMAP_NEAREST;
// without a mip filter only the base level is read.
std::optional<GLint> MinifyingFilter(DWORD filter, DWORD mipFilter) {
    if (mipFilter == FILTER_NONE)
        return Filter(filter);
    const bool linear = filter == FILTER_LINEAR;
    if (mipFilter == FILTER_POINT && (linear || filter == FILTER_POINT))
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    if (mipFilter == FILTER_LINEAR && (linear || filter == FILTER_POINT))
        return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    return std::nullopt;
}

// Other modes, such as Direct3D's border colour mode (4), give nothing rather than a near match.
std::optional<GLint> AddressMode(DWORD mode) {
    switch (mode) {
        case ADDRESS_WRAP:
            return GL_REPEAT;
        case ADDRESS_MIRROR:
            return GL_MIRRORED_REPEAT;
        case ADDRESS_CLAMP:
            return GL_CLAMP_TO_EDGE;
        default:
            return std::nullopt;
    }
}

// Works on whichever texture unit is active, so the caller must select the unit first.
bool ApplyStageTexture(const CGLTexture& texture,
                       const std::array<DWORD, SStateBlock::STAGE_STATE_COUNT>& states) {
    const auto magnifying = Filter(states[D3DTSS_MAGFILTER]);
    const auto minifying = MinifyingFilter(states[D3DTSS_MINFILTER], states[D3DTSS_MIPFILTER]);
    const auto addressU = AddressMode(states[D3DTSS_ADDRESSU]);
    const auto addressV = AddressMode(states[D3DTSS_ADDRESSV]);
    if (!magnifying || !minifying || !addressU || !addressV)
        return false;
    // The bind comes before the parameters because glTexParameteri changes the texture bound at
    // that moment, and GL keeps these values with the texture object.
    glBindTexture(GL_TEXTURE_2D, texture.GLName());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, *magnifying);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, *minifying);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, *addressU);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, *addressV);
    return true;
}

}  // namespace

bool ApplyOutputStates(const SStateBlock& state, const SDrawTarget& target) {
    return ApplyBlending(state) && ApplyDepthAndStencil(state, target) && ApplyRasterisation(state, target);
}

// stageCount may be at most MAX_TEXTURE_STAGES, the size of both arrays read here. When a stage
// fails, the stages before it stay bound and its own unit stays active.
bool ApplyStageTextures(const SStateBlock& state, DWORD stageCount) {
    for (DWORD stage = 0; stage < stageCount; ++stage) {
        const CGLTexture* texture = state.textures[stage].Get();
        // A stage without a texture leaves its unit as it was; its key has hasTexture false.
        if (texture == nullptr)
            continue;
        glActiveTexture(GL_TEXTURE0 + stage);
        if (!ApplyStageTexture(*texture, state.stageStates[stage]))
            return false;
    }
    // Code that binds a texture without choosing a unit then works on unit 0, not on the last
    // stage's unit.
    glActiveTexture(GL_TEXTURE0);
    return true;
}
