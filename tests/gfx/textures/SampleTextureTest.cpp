// The sample's window texture, found by name through the texture manager in
// the sample's archive and drawn from on the real OpenGL device: the texels
// the device holds are the file's.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "platform/d3d8/gl/readback/TextureReadback.h"
#include "tests/gfx/SampleDevice.h"
#include "tests/gfx/engine/EngineTestSupport.h"
#include "tests/support/GlobalVarText.h"

namespace {

constexpr char WINDOW_TEXTURE[] = "textures\\ui\\window";
constexpr int DDS_DATA_OFFSET = 128;

class SampleTextureTest : public CSampleDeviceFixture {
protected:
    std::vector<BYTE> FileBytes(const char* name) {
        CRefPtr<IDataStream> stream = oSample.Get()->OpenStream(name, STREAM_ACCESS_READ);
        std::vector<BYTE> bytes;
        if (!stream)
            return bytes;
        bytes.resize(static_cast<size_t>(stream->GetSize()));
        stream->Read(bytes.data(), static_cast<int>(bytes.size()));
        return bytes;
    }
};

TEST_F(SampleTextureTest, TheWindowTextureLoadsThroughTheManager) {
    ASSERT_TRUE(StartDevice(640, 480));
    // The device offers every texture format the sample's data may use.
    for (const char* format : {"DXT", "ARGB8888", "ARGB0565", "ARGB1555", "ARGB4444"})
        EXPECT_EQ(GlobalVarText((std::string("GFX.Caps.Texture.Format.") + format).c_str()), "1") << format;

    IGFXTexture* texture = pTextures->GetTexture(WINDOW_TEXTURE);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(0), 64);
    EXPECT_EQ(texture->GetHeight(0), 64);
    EXPECT_EQ(texture->GetFormat(), 6);
    IDirect3DTexture8* d3dTexture = texture->GetD3DTexture();
    ASSERT_NE(d3dTexture, nullptr);

    // A8R8G8B8 files hold their texels as blue, green, red, alpha bytes, as
    // the read-back gives them.
    const std::vector<BYTE> file = FileBytes("textures\\ui\\window_h.dds");
    const size_t levelBytes = 64 * 64 * 4;
    ASSERT_GE(file.size(), DDS_DATA_OFFSET + levelBytes);
    std::vector<BYTE> texels;
    ASSERT_TRUE(ReadTextureLevel(d3dTexture, 0, texels));
    ASSERT_EQ(texels.size(), levelBytes);
    EXPECT_EQ(std::memcmp(texels.data(), file.data() + DDS_DATA_OFFSET, levelBytes), 0);
}

}  // namespace
