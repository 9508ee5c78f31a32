/*
 * Checks who answers Direct3DCreate8: a creator installed through SetDirect3DCreator, or the
 * default once an empty one is set. A counting creator shows when it is asked, and that a wrong
 * version is refused before it.
 */
#include <gtest/gtest.h>

#include "platform/com/ComPtr.h"
#include "platform/d3d8/D3D8.h"

namespace {

// Puts the OpenGL layer back however the test ends.
class CDefaultCreator {
public:
    ~CDefaultCreator() { SetDirect3DCreator({}); }
};

TEST(Direct3DCreateTest, AnInstalledCreatorAnswersUntilTheDefaultReturns) {
    CComPtr<IDirect3D8> layer;
    *&layer = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_TRUE(layer);

    // The creator below captures locals by reference, so it must not stay installed past this
    // body.
    const CDefaultCreator restore;
    int calls = 0;
    UINT version = 0;
    EXPECT_FALSE(SetDirect3DCreator([&](UINT sdkVersion) {
        ++calls;
        version = sdkVersion;
        // The caller releases what it gets, so the creator adds a reference for it.
        layer->AddRef();
        return layer.Get();
    }));
    CComPtr<IDirect3D8> created;
    *&created = Direct3DCreate8(D3D_SDK_VERSION);
    EXPECT_EQ(created.Get(), layer.Get());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(version, D3D_SDK_VERSION);

    EXPECT_TRUE(SetDirect3DCreator({}));
    CComPtr<IDirect3D8> fresh;
    *&fresh = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_TRUE(fresh);
    // layer is still held, so its address cannot be reused.
    EXPECT_NE(fresh.Get(), layer.Get());
    EXPECT_EQ(calls, 1);
}

TEST(Direct3DCreateTest, OnlyVersion220IsThere) {
    const CDefaultCreator restore;
    int calls = 0;
    SetDirect3DCreator([&calls](UINT) {
        ++calls;
        return nullptr;
    });
    for (UINT version : {0u, 120u, 219u, 221u, 0xFFFFFFFFu})
        EXPECT_EQ(Direct3DCreate8(version), nullptr) << version;
    EXPECT_EQ(calls, 0);
    SetDirect3DCreator({});
    for (UINT version : {0u, 219u, 221u})
        EXPECT_EQ(Direct3DCreate8(version), nullptr) << version;
}

}  // namespace
