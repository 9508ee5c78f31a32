#include "ui/manipulators/UIWindowSubStateManipulator.h"

#include <cmath>
#include <string>

#include "base/KavioBinding.h"
#include "gfx/ITextureManager.h"
#include "ui/manipulators/PropertyValues.h"
#include "ui/window/SaturatedInt.h"
#include "ui/window/UIWindowSubState.h"

namespace {

// Texture coordinates are counted in the texels of a texture this size when
// the appearance has none.
constexpr int UNTEXTURED_SIZE = 256;
// A texel count that falls this close to a whole number is that number:
// coordinates are stored as floats, and a value set must read back the same.
constexpr double TEXEL_TOLERANCE = 1e-3;

struct SAxis {
    float SUISubRect::*first;
    float SUISubRect::*second;
    int (IGFXTexture::*size)(int level);
};
constexpr SAxis AXIS_X = {&SUISubRect::u1, &SUISubRect::u2, &IGFXTexture::GetWidth};
constexpr SAxis AXIS_Y = {&SUISubRect::v1, &SUISubRect::v2, &IGFXTexture::GetHeight};

// The texture's size along the axis in texels; 0 for a texture without texels.
int TexelCount(CUIWindowSubState& look, const SAxis& axis) {
    if (!look.texture)
        return UNTEXTURED_SIZE;
    const int count = (look.texture.Get()->*axis.size)(0);
    return count > 0 ? count : 0;
}

int TexelInt(double texels) {
    const double nearest = std::round(texels);
    return SaturatedInt(std::fabs(texels - nearest) < TEXEL_TOLERANCE ? nearest : texels);
}

// The first rectangle and the texel count the properties work in; false
// when the appearance has no rectangle or its texture no texels.
bool Measure(CUIWindowSubState& look, const SAxis& axis, SUISubRect*& rect, int& count) {
    count = TexelCount(look, axis);
    if (look.subRects.empty() || count == 0)
        return false;
    rect = &look.subRects.front();
    return true;
}

template <const SAxis& Axis>
bool GetPos(CUIWindowSubState& look, VARIANT& value, int /*index*/) {
    SUISubRect* rect = nullptr;
    int count = 0;
    if (!Measure(look, Axis, rect, count))
        return false;
    PutIntValue(value, TexelInt(count * static_cast<double>(rect->*Axis.first) - 0.5));
    return true;
}

// Moves the rectangle, keeping its width in the texture.
template <const SAxis& Axis>
bool SetPos(CUIWindowSubState& look, const VARIANT& value) {
    SUISubRect* rect = nullptr;
    int count = 0;
    int texel = 0;
    if (!ReadIntValue(value, texel) || !Measure(look, Axis, rect, count))
        return false;
    const double start = (texel + 0.5) / count;
    rect->*Axis.second = static_cast<float>(start + (rect->*Axis.second - rect->*Axis.first));
    rect->*Axis.first = static_cast<float>(start);
    return true;
}

template <const SAxis& Axis>
bool GetSize(CUIWindowSubState& look, VARIANT& value, int /*index*/) {
    SUISubRect* rect = nullptr;
    int count = 0;
    if (!Measure(look, Axis, rect, count))
        return false;
    PutIntValue(value, TexelInt(count * (static_cast<double>(rect->*Axis.second) - rect->*Axis.first)));
    return true;
}

template <const SAxis& Axis>
bool SetSize(CUIWindowSubState& look, const VARIANT& value) {
    SUISubRect* rect = nullptr;
    int count = 0;
    int texels = 0;
    if (!ReadIntValue(value, texels) || !Measure(look, Axis, rect, count))
        return false;
    rect->*Axis.second = static_cast<float>((texels + 0.5) / count + rect->*Axis.first);
    return true;
}

ITextureManager* Textures() { return FindSingleton<ITextureManager>(SINGLETON_TEXTURE_MANAGER); }

bool GetTexture(CUIWindowSubState& look, VARIANT& value, int /*index*/) {
    if (!look.texture) {
        PutTextValue(value, std::string());
        return true;
    }
    ITextureManager* textures = Textures();
    const char* name = textures != nullptr ? textures->GetTextureName(look.texture) : nullptr;
    if (name == nullptr)
        return false;
    PutTextValue(value, std::string(name));
    return true;
}

// A name the manager cannot load leaves the appearance's texture as it was.
bool SetTexture(CUIWindowSubState& look, const VARIANT& value) {
    std::string name;
    ITextureManager* textures = Textures();
    if (!ReadDataFileName(value, name) || textures == nullptr)
        return false;
    IGFXTexture* texture = textures->GetTexture(name.c_str());
    if (texture == nullptr)
        return false;
    look.texture = texture;
    return true;
}

}  // namespace

CUIWindowSubStateManipulator::CUIWindowSubStateManipulator(CUIWindowSubState* look)
    : CTTargetManipulator(TYPE_NAME, look) {
    if (!IsClassUnregistered())
        return;
    using M = CUIWindowSubStateManipulator;
    AddTargetProperty<M, &SetPos<AXIS_X>, &GetPos<AXIS_X>>(TYPE_NAME, "Pos.X", PROPERTY_VALUE, 0);
    AddTargetProperty<M, &SetPos<AXIS_Y>, &GetPos<AXIS_Y>>(TYPE_NAME, "Pos.Y", PROPERTY_VALUE, 0);
    AddTargetProperty<M, &SetSize<AXIS_X>, &GetSize<AXIS_X>>(TYPE_NAME, "Size.X", PROPERTY_VALUE, 0);
    AddTargetProperty<M, &SetSize<AXIS_Y>, &GetSize<AXIS_Y>>(TYPE_NAME, "Size.Y", PROPERTY_VALUE, 0);
    AddTargetProperty<M, &SetTexture, &GetTexture>(TYPE_NAME, "Texture", PROPERTY_VALUE, 2);
}
