#pragma once
// The drawing state a device keeps: render states, texture-stage states and
// transforms by their Direct3D numbers, and what is bound to the stages, the
// streams and the indices, each bound texture and buffer with a reference.
// Setting only stores; drawing reads it all at once.

#include <array>
#include <map>

#include "platform/com/ComPtr.h"
#include "platform/d3d8/D3D8.h"
#include "platform/d3d8/gl/resources/GLBuffers.h"
#include "platform/d3d8/gl/resources/GLTexture.h"

constexpr DWORD MAX_TEXTURE_STAGES = 8;
constexpr DWORD MAX_VERTEX_STREAMS = 16;

struct SStateBlock {
    // Above every render state and texture-stage state Direct3D 8 numbers.
    static constexpr DWORD RENDER_STATE_COUNT = 256;
    static constexpr DWORD STAGE_STATE_COUNT = 32;
    // View, projection, the texture transforms and the 256 world matrices.
    static constexpr DWORD TRANSFORM_COUNT = 512;

    struct SLight {
        D3DLIGHT8 light;
        bool enabled;
    };

    struct SStream {
        CComPtr<CGLVertexBuffer> buffer;
        UINT stride;
    };

    std::array<DWORD, RENDER_STATE_COUNT> renderStates;
    std::array<std::array<DWORD, STAGE_STATE_COUNT>, MAX_TEXTURE_STAGES> stageStates;
    std::array<D3DMATRIX, TRANSFORM_COUNT> transforms;
    std::array<CComPtr<CGLTexture>, MAX_TEXTURE_STAGES> textures;
    std::array<SStream, MAX_VERTEX_STREAMS> streams;
    CComPtr<CGLIndexBuffer> indices;
    UINT baseVertexIndex;
    // The flexible vertex format of stream 0; 0 before SetVertexShader.
    DWORD vertexFormat;
    // By index: every light set or enabled so far.
    std::map<DWORD, SLight> lights;
    D3DMATERIAL8 material;
};

// Direct3D's light for an index enabled before it was set: white, from
// straight behind the viewer.
D3DLIGHT8 DefaultLight();

// Direct3D's initial state of a device; the depth test is on with an
// automatic depth buffer only.
void ResetStateBlock(SStateBlock& state, bool autoDepthStencil);
bool IsTransformState(D3DTRANSFORMSTATETYPE state);
