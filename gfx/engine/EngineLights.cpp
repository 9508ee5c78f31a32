// The lights and the material: the callers' colours come alpha first,
// Direct3D takes them red first.
#include "gfx/engine/GraphicsEngine.h"

namespace {

// Copied member by member, since the two structs order their channels differently and a plain
// memory copy would put alpha into red.
D3DCOLORVALUE ToColorValue(const SGFXColor& colour) { return {colour.r, colour.g, colour.b, colour.a}; }

D3DVECTOR ToVector(const CVec3& vector) { return {vector.x, vector.y, vector.z}; }

// The type and the colours every light has; everything else 0.
template <class L>
D3DLIGHT8 LightRecord(D3DLIGHTTYPE type, const L& light) {
    D3DLIGHT8 record = {};
    record.Type = type;
    record.Diffuse = ToColorValue(light.diffuse);
    record.Specular = ToColorValue(light.specular);
    record.Ambient = ToColorValue(light.ambient);
    return record;
}

D3DLIGHT8 PointLightRecord(D3DLIGHTTYPE type, const SPointLight& light) {
    // Every field copied here also serves spot lights, which pass through with their own type and
    // then add their cone.
    D3DLIGHT8 record = LightRecord(type, light);
    record.Position = ToVector(light.position);
    record.Range = light.range;
    record.Attenuation0 = light.attenuation0;
    record.Attenuation1 = light.attenuation1;
    record.Attenuation2 = light.attenuation2;
    return record;
}

bool SendLight(IDirect3DDevice8* device, int index, const D3DLIGHT8& light) {
    // The device's answer to SetLight is dropped: true means there was a device to send to, not
    // that it accepted the light or the index.
    if (device == nullptr)
        return false;
    device->SetLight(static_cast<DWORD>(index), &light);
    return true;
}

}  // namespace

bool CGraphicsEngine::SetDirectionalLight(int index, const SDirectionalLight& light) {
    // Position, range and attenuation stay 0 from LightRecord; Direct3D does not use them for a
    // directional light.
    D3DLIGHT8 record = LightRecord(D3DLIGHT_DIRECTIONAL, light);
    record.Direction = ToVector(light.direction);
    return SendLight(pDevice.Get(), index, record);
}

bool CGraphicsEngine::SetPointLight(int index, const SPointLight& light) {
    return SendLight(pDevice.Get(), index, PointLightRecord(D3DLIGHT_POINT, light));
}

bool CGraphicsEngine::SetSpotLight(int index, const SSpotLight& light) {
    // The cone goes on top of the point light's record. Direct3D takes Theta, the inner cone, and
    // Phi, the outer one, in radians, and nothing is converted here, so callers must supply
    // radians.
    D3DLIGHT8 record = PointLightRecord(D3DLIGHT_SPOT, light);
    record.Direction = ToVector(light.direction);
    record.Falloff = light.falloff;
    record.Theta = light.theta;
    record.Phi = light.phi;
    return SendLight(pDevice.Get(), index, record);
}

HRESULT CGraphicsEngine::EnableLight(int index, bool on) {
    if (!pDevice)
        return D3DERR_INVALIDCALL;
    return pDevice->LightEnable(static_cast<DWORD>(index), on ? TRUE : FALSE);
}

HRESULT CGraphicsEngine::SetMaterial(const SMaterial& material) {
    if (!pDevice)
        return D3DERR_INVALIDCALL;
    // Filled by position, so the order must stay that of D3DMATERIAL8: diffuse, ambient, specular,
    // emissive, power. The light records above name their fields and do not depend on order.
    const D3DMATERIAL8 record = {ToColorValue(material.diffuse), ToColorValue(material.ambient),
                                 ToColorValue(material.specular), ToColorValue(material.emissive),
                                 material.power};
    return pDevice->SetMaterial(&record);
}
