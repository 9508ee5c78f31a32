/*
 * Copies the values a program needs from the device's state into its uniforms, looking each one up
 * by name on every call. SetProgramUniforms sets the placement, matrices and stage values, and
 * goes on to the lights and material only when the key says the program lights its vertices. The
 * key must be the one the program was built from, since its stage count and light order decide
 * which uniforms are filled. PixelShift supplies the shift that the caller passes in with the
 * placement.
 */
#include "platform/d3d8/gl/fixedfunction/ProgramUniforms.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float CHANNEL_MAX = 255.0f;
constexpr DWORD ALPHA_REFERENCE_MASK = 0xFF;
// GL grants at least 4 sub-pixel bits. A step of 1/256 lies on any finer
// grid too and stays well above the rounding of positions in floats.
constexpr GLint MIN_SUBPIXEL_BITS = 4;
constexpr GLint MAX_SUBPIXEL_BITS = 8;

struct SVector4 {
    float x, y, z, w;
};

// GL answers -1 for a uniform the linked program does not use and ignores values set there, so the
// callers need not know which names survive.
GLint Location(GLuint program, const std::string& name) {
    return glGetUniformLocation(program, name.c_str());
}

// Unpacks a colour stored as alpha, red, green, blue from the top byte down: 0x80FF0000 becomes
// red 1, green 0, blue 0 and alpha 128/255, about 0.5.
void SetColour(GLuint program, const std::string& name, D3DCOLOR colour) {
    const auto channel = [colour](int shift) {
        return static_cast<float>((colour >> shift) & 0xFF) / CHANNEL_MAX;
    };
    glUniform4f(Location(program, name), channel(16), channel(8), channel(0), channel(24));
}

void SetColour(GLuint program, const std::string& name, const D3DCOLORVALUE& colour) {
    glUniform4f(Location(program, name), colour.r, colour.g, colour.b, colour.a);
}

void SetMatrix(GLuint program, const std::string& name, const D3DMATRIX& matrix) {
    // Direct3D's rows are GL's columns: the program multiplies column
    // vectors from the left and gets Direct3D's row-vector products.
    glUniformMatrix4fv(Location(program, name), 1, GL_FALSE, &matrix.m[0][0]);
}

// For row vectors the left matrix acts first. The product must start at zero because the loops add
// to it.
D3DMATRIX Multiply(const D3DMATRIX& left, const D3DMATRIX& right) {
    D3DMATRIX product = {};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            for (int k = 0; k < 4; ++k)
                product.m[row][column] += left.m[row][k] * right.m[k][column];
    return product;
}

// The row vector (v, w) times the matrix.
SVector4 Transform(const D3DVECTOR& v, float w, const D3DMATRIX& matrix) {
    float result[4];
    for (int column = 0; column < 4; ++column)
        result[column] = v.x * matrix.m[0][column] + v.y * matrix.m[1][column] + v.z * matrix.m[2][column] +
                         w * matrix.m[3][column];
    return SVector4{result[0], result[1], result[2], result[3]};
}

// Lights are placed in world space, so the view matrix alone takes them to camera space; the world
// matrix applies to the vertices.
void SetLight(GLuint program, int slot, const D3DLIGHT8& light, const D3DMATRIX& view) {
    const auto name = [slot](const char* array) {
        return std::string(array) + "[" + std::to_string(slot) + "]";
    };
    SetColour(program, name("lightDiffuse"), light.Diffuse);
    SetColour(program, name("lightSpecular"), light.Specular);
    SetColour(program, name("lightAmbient"), light.Ambient);
    const SVector4 position = Transform(light.Position, 1.0f, view);
    // With w = 0 the matrix's translation row drops out, so a direction turns with the camera but
    // does not move with it; the position above uses w = 1.
    const SVector4 direction = Transform(light.Direction, 0.0f, view);
    glUniform3f(Location(program, name("lightPosition")), position.x, position.y, position.z);
    glUniform3f(Location(program, name("lightDirection")), direction.x, direction.y, direction.z);
    glUniform3f(Location(program, name("lightAttenuation")), light.Attenuation0, light.Attenuation1,
                light.Attenuation2);
    // Theta and Phi span the whole cone, while an angle from the axis covers half of it, hence the
    // halving. A Phi of 90 degrees gives cos 45, about 0.707.
    glUniform4f(Location(program, name("lightShape")), light.Range, light.Falloff,
                std::cos(light.Theta / 2.0f), std::cos(light.Phi / 2.0f));
}

void SetLighting(GLuint program, const SStateBlock& state) {
    const D3DMATRIX& view = state.transforms[D3DTS_VIEW];
    int slot = 0;
    // The slot advances for enabled lights only: with lights 0 and 5 on and 2 off, light 5 goes to
    // slot 1, as in AddLights.
    for (const auto& [index, light] : state.lights)
        if (light.enabled)
            SetLight(program, slot++, light.light, view);
    const D3DMATERIAL8& material = state.material;
    SetColour(program, "materialDiffuse", material.Diffuse);
    SetColour(program, "materialAmbient", material.Ambient);
    SetColour(program, "materialSpecular", material.Specular);
    SetColour(program, "materialEmissive", material.Emissive);
    glUniform1f(Location(program, "materialPower"), material.Power);
    SetColour(program, "ambientLight", state.renderStates[D3DRS_AMBIENT]);
}

}  // namespace

void SetProgramUniforms(GLuint program, const SProgramKey& key, const SStateBlock& state,
                        const SDrawPlacement& placement) {
    glUniform4fv(Location(program, "viewportArea"), 1, placement.viewport);
    glUniform1f(Location(program, "flipY"), placement.flipY);
    glUniform1f(Location(program, "pixelShift"), placement.pixelShift);
    // GL's pixel centre lies that step right of and below Direct3D's sample
    // point, in Direct3D's terms; below is up in GL's window unless the
    // target keeps its top row first.
    const float shortfall = 0.5f - placement.pixelShift;
    // With a pixelShift of 0.49609375 the shortfall is 1/256, which gives (-1/256, 1/256) for
    // flipY 1 and (-1/256, -1/256) for flipY -1.
    glUniform2f(Location(program, "sampleShift"), -shortfall, shortfall * placement.flipY);
    // World first, then view; the other order would move the vertices by the camera before placing
    // them in the world.
    SetMatrix(program, "worldView", Multiply(state.transforms[D3DTS_WORLD], state.transforms[D3DTS_VIEW]));
    SetMatrix(program, "projection", state.transforms[D3DTS_PROJECTION]);
    SetColour(program, "textureFactor", state.renderStates[D3DRS_TEXTUREFACTOR]);
    // The reference is passed on unscaled, from 0 to 255, unlike the colours, which are divided by
    // 255.
    glUniform1f(Location(program, "alphaReference"),
                static_cast<float>(state.renderStates[D3DRS_ALPHAREF] & ALPHA_REFERENCE_MASK));
    for (DWORD stage = 0; stage < key.stageCount; ++stage) {
        SetMatrix(program, "textureMatrix" + std::to_string(stage), state.transforms[D3DTS_TEXTURE0 + stage]);
        // Sampler and texture unit share the stage's number, which is where ApplyStageTextures
        // binds the texture.
        glUniform1i(Location(program, "stageTexture" + std::to_string(stage)), static_cast<GLint>(stage));
    }
    if (key.lighting)
        SetLighting(program, state);
}

float PixelShift() {
    // Starts at 0, so if GL writes nothing the clamp below still gives 4 bits.
    GLint bits = 0;
    glGetIntegerv(GL_SUBPIXEL_BITS, &bits);
    // 8 bits give 0.5 - 1/256 = 0.49609375 and 4 bits give 0.5 - 1/16 = 0.4375; the result stays
    // below 0.5.
    return 0.5f - std::ldexp(1.0f, -std::clamp(bits, MIN_SUBPIXEL_BITS, MAX_SUBPIXEL_BITS));
}
