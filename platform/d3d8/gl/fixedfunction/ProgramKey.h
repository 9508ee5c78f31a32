#pragma once
// The states that change the code of a fixed-function program, gathered
// from the device's state for one draw. Two draws with equal keys share a
// program; everything else (colours, reference values, matrices, lights'
// and materials' values) reaches the program as uniforms.

#include <array>
#include <compare>
#include <optional>

#include "platform/d3d8/gl/device/StateBlock.h"
#include "platform/d3d8/gl/fixedfunction/VertexLayout.h"

// The texture stages the programs combine; a later stage must stay off.
constexpr DWORD PROGRAM_STAGES = 3;
constexpr DWORD MAX_ACTIVE_LIGHTS = 8;

// Texture-stage operations and their arguments, by Direct3D's numbers.
constexpr DWORD STAGE_DISABLE = 1;
constexpr DWORD STAGE_SELECT_FIRST = 2;
constexpr DWORD STAGE_SELECT_SECOND = 3;
constexpr DWORD STAGE_MODULATE = 4;
constexpr DWORD STAGE_ADD = 7;
constexpr DWORD ARGUMENT_DIFFUSE = 0;
constexpr DWORD ARGUMENT_CURRENT = 1;
constexpr DWORD ARGUMENT_TEXTURE = 2;
constexpr DWORD ARGUMENT_FACTOR = 3;
constexpr DWORD ARGUMENT_COMPLEMENT = 0x10;

struct SStageKey {
    DWORD colourOperation;
    DWORD colourArguments[2];
    DWORD alphaOperation;
    DWORD alphaArguments[2];
    // The vertex's texture set, or one beyond them, which reads (0, 0).
    DWORD textureSet;
    // TEXTURETRANSFORMFLAGS COUNT2: the coordinates go through the stage's
    // texture matrix.
    bool transformed;
    // Without a texture, an operation that reads it passes the current
    // value on.
    bool hasTexture;

    auto operator<=>(const SStageKey&) const = default;
};

struct SProgramKey {
    DWORD vertexFormat;
    // Stages before the first disabled one.
    DWORD stageCount;
    std::array<SStageKey, PROGRAM_STAGES> stages;
    // Direct3D's comparison; 0 without the alpha test.
    DWORD alphaFunction;
    bool specular;
    bool flatShading;
    bool lighting;
    // The types of the enabled lights, in index order.
    DWORD lightCount;
    std::array<DWORD, MAX_ACTIVE_LIGHTS> lightTypes;
    // Where lit vertices take their material colours: 0 the material,
    // 1 the vertex's diffuse colour, 2 its specular colour.
    DWORD diffuseSource;
    DWORD ambientSource;
    DWORD specularSource;
    DWORD emissiveSource;
    // Triangles that read a texture: a geometry stage carries their texture
    // coordinates back over the pixel shift at their corners (ShaderSource.h).
    // Other draws carry them back per fragment.
    bool shiftAtCorners;

    auto operator<=>(const SProgramKey&) const = default;
};

// Empty when the states ask for what the programs do not do: operations
// other than disable, the selects, modulate and add, arguments other than
// diffuse, current, texture and factor with or without complement, a
// fourth stage, other texture transforms than two coordinates, more than
// eight lights. `triangles` when the draw's primitives are.
std::optional<SProgramKey> MakeProgramKey(const SStateBlock& state, const SVertexLayout& layout,
                                          bool triangles);
