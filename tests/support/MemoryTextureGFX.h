/*
 * Stands in for the engine under drawing code and keeps what that code did. CreateTexture hands
 * out memory textures that the engine also holds itself, so the pointers in vMade stay valid as
 * long as the engine lives. The tested code writes pixels between LockRect and UnlockRect, and the
 * test reads them back with Pixel or Row. For geometry, the two temporary locks hand out pending
 * buffers, and DrawTemp puts them into one record with the current stage 0 texture and starts
 * afresh. Engine calls that are refused still appear in vCalls.
 */
#pragma once
// A recording graphics engine whose textures are 16-bit pixels in memory,
// each row followed by padding that nothing may write, and whose temporary
// vertices and indices are kept for every DrawTemp together with the
// texture of stage 0. Copying a texture copies its pixels. The test may
// refuse textures, make them smaller than asked, or refuse locks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/support/RecordingGFX.h"
#include "tests/support/UIFakes.h"

// Every row takes nPitch bytes, pixels first and padding after: a width of 4 gives 4 * 2 + 6 = 14,
// and two such rows 28. Only level 0 exists.
class CMemoryTexture : public CTFakeResource<IGFXTexture> {
public:
    // Bytes past each row's pixels, and what they hold until written.
    static constexpr int ROW_PADDING = 6;
    static constexpr uint8_t PADDING_BYTE = 0xA5;

    // nPitch must stay declared before vBytes, whose size is computed from it. The fill covers the
    // pixels too, so a pixel never written reads as 0xA5A5.
    CMemoryTexture(int width, int height, int format)
        : nWidth(width),
          nHeight(height),
          nFormat(format),
          nPitch(width * 2 + ROW_PADDING),
          vBytes(static_cast<size_t>(nPitch) * height, PADDING_BYTE) {}

    // One lock at a time: a second one before UnlockRect fails. The lock covers the whole texture,
    // and nLocks counts only the locks granted.
    bool LockRect(int level, D3DLOCKED_RECT* locked) override {
        if (level != 0 || bRefuseLock || bLocked)
            return false;
        bLocked = true;
        ++nLocks;
        *locked = {nPitch, vBytes.data()};
        return true;
    }
    bool UnlockRect(int level) override {
        if (level != 0 || !bLocked)
            return false;
        bLocked = false;
        return true;
    }
    bool AddDirtyRect(const RECT* rect) override {
        vDirty.push_back(*rect);
        return true;
    }
    int GetWidth(int level) override { return level == 0 ? nWidth : 0; }
    int GetHeight(int level) override { return level == 0 ? nHeight : 0; }
    int GetFormat() override { return nFormat; }
    IDirect3DTexture8* GetD3DTexture() override { return nullptr; }

    // No range check: x must be below nWidth and y below nHeight. With a width of 4, Pixel(1, 2)
    // reads at byte 2 * 14 + 1 * 2 = 30.
    uint16_t Pixel(int x, int y) const {
        uint16_t pixel = 0;
        std::memcpy(&pixel, vBytes.data() + static_cast<size_t>(y) * nPitch + x * 2, sizeof pixel);
        return pixel;
    }
    std::vector<uint16_t> Row(int y) const {
        std::vector<uint16_t> row;
        for (int x = 0; x < nWidth; ++x)
            row.push_back(Pixel(x, y));
        return row;
    }
    bool IsPaddingIntact() const {
        for (int y = 0; y < nHeight; ++y) {
            const uint8_t* padding = vBytes.data() + static_cast<size_t>(y) * nPitch + nWidth * 2;
            if (!std::all_of(padding, padding + ROW_PADDING,
                             [](uint8_t byte) { return byte == PADDING_BYTE; }))
                return false;
        }
        return true;
    }

    const int nWidth;
    const int nHeight;
    const int nFormat;
    const int nPitch;
    std::vector<uint8_t> vBytes;
    std::vector<RECT> vDirty;
    bool bRefuseLock = false;
    bool bLocked = false;
    int nLocks = 0;
};

class CMemoryTextureGFX : public CRecordingGFX {
public:
    // No side is made longer, so that a wild size allocates nothing.
    static constexpr int LARGEST_SIDE = 4096;

    // The size as asked for, before nHeightDivisor; the texture's own fields hold the size made.
    struct SMade {
        int width;
        int height;
        int levels;
        int format;
        int pool;
        CMemoryTexture* texture;
    };
    struct SCopy {
        IGFXTexture* source;
        IGFXTexture* destination;
        bool useUpdate;
    };
    struct SLock {
        int count;
        DWORD format;
        int kind;
    };
    struct SDraw {
        SLock vertexLock;
        std::vector<uint8_t> vertices;
        // A count of -1: no indices were locked.
        SLock indexLock;
        std::vector<uint16_t> indices;
        IGFXBaseTexture* texture;

        template <class V>
        std::vector<V> Vertices() const {
            // Whole vertices only: 40 bytes read as a 16-byte V give two, and the last 8 bytes are
            // dropped.
            std::vector<V> read(vertices.size() / sizeof(V));
            std::memcpy(read.data(), vertices.data(), read.size() * sizeof(V));
            return read;
        }
    };

    IGFXTexture* CreateTexture(int width, int height, int levels, int format, int pool,
                               IGFXTexture* /*texture*/) override {
        vCalls.emplace_back("CreateTexture");
        CMemoryTexture* made = nullptr;
        if (!bRefuseTextures && width > 0 && height > 0 && width <= LARGEST_SIDE && height <= LARGEST_SIDE) {
            // With a divisor of 2 a height of 256 gives 128, while a height of 1 stays 1 instead
            // of falling to 0.
            made = new CMemoryTexture(width, std::max(1, height / nHeightDivisor), format);
            vHeldTextures.emplace_back(made);
        }
        vMade.push_back({width, height, levels, format, pool, made});
        return made;
    }
    bool CopyTexture(IGFXTexture* source, IGFXTexture* destination, bool useUpdate) override {
        vCalls.emplace_back("CopyTexture");
        vCopies.push_back({source, destination, useUpdate});
        auto* from = dynamic_cast<CMemoryTexture*>(source);
        auto* to = dynamic_cast<CMemoryTexture*>(destination);
        // Compares total bytes, pitch times height, and copies the padding along with the pixels.
        // Where the sizes differ, only the call is recorded.
        if (from != nullptr && to != nullptr && from->vBytes.size() == to->vBytes.size())
            to->vBytes = from->vBytes;
        return true;
    }
    void* LockTempVertices(int count, DWORD format, int kind) override {
        vCalls.emplace_back("LockTempVertices");
        if (bRefuseTempLocks || count <= 0)
            return nullptr;
        oVertexLock = {count, format, kind};
        // Any format but the screen vertex's counts as 16 bytes a vertex, so 3 such vertices take
        // 48 bytes.
        const size_t size = format == SCREEN_VERTEX_FORMAT ? sizeof(SScreenVertex) : LINE_VERTEX_BYTES;
        vVertexBytes.assign(static_cast<size_t>(count) * size, 0);
        return vVertexBytes.data();
    }
    void* LockTempIndices(int count, int format, int kind) override {
        vCalls.emplace_back("LockTempIndices");
        if (bRefuseTempLocks || count <= 0)
            return nullptr;
        oIndexLock = {count, static_cast<DWORD>(format), kind};
        vIndices.assign(static_cast<size_t>(count), 0);
        return vIndices.data();
    }
    // Needs a vertex lock since the last successful draw. Setting both locks back to -1 keeps one
    // draw's indices out of the next; the stage texture stays until SetTexture changes it.
    bool DrawTemp() override {
        vCalls.emplace_back("DrawTemp");
        if (oVertexLock.count < 0)
            return false;
        vDraws.push_back({oVertexLock, vVertexBytes, oIndexLock, vIndices, pStageTexture});
        oVertexLock = oIndexLock = {-1, 0, 0};
        vVertexBytes.clear();
        vIndices.clear();
        return true;
    }
    bool SetTexture(int stage, IGFXBaseTexture* texture) override {
        CRecordingGFX::SetTexture(stage, texture);
        if (stage == 0)
            pStageTexture = texture;
        return true;
    }
    RECT* GetScreenRect(RECT* rect) override {
        vCalls.emplace_back("GetScreenRect");
        *rect = oScreen;
        return rect;
    }

    // The texture made by the n-th CreateTexture; null when it was refused.
    CMemoryTexture* Made(size_t n) const { return n < vMade.size() ? vMade[n].texture : nullptr; }

    bool bRefuseTextures = false;
    bool bRefuseTempLocks = false;
    // Textures come out this many times lower than asked.
    int nHeightDivisor = 1;
    RECT oScreen = {0, 0, 800, 600};
    std::vector<SMade> vMade;
    std::vector<SCopy> vCopies;
    std::vector<SDraw> vDraws;

private:
    static constexpr size_t LINE_VERTEX_BYTES = 16;

    std::vector<CRefPtr<CMemoryTexture>> vHeldTextures;
    SLock oVertexLock = {-1, 0, 0};
    SLock oIndexLock = {-1, 0, 0};
    std::vector<uint8_t> vVertexBytes;
    std::vector<uint16_t> vIndices;
    // A plain pointer that holds no reference; textures set on other stages only reach the base
    // recorder.
    IGFXBaseTexture* pStageTexture = nullptr;
};
