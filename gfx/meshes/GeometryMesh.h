#pragma once
// A mesh of the mesh manager, loaded from the file named by its key followed
// by the value of "SharedResource.Mesh.Ext", in the main data storage. Its
// parts are carved from one static vertex buffer and one static index buffer
// of the engine; the propeller parts are stored last.

#include <string>
#include <vector>

#include "gfx/IGFXMesh.h"
#include "gfx/meshes/MeshParts.h"

class CGeometryMesh : public CTRefCount<IGFXMesh>, public IMeshParts {
public:
    // With another CGeometryMesh: exchanges the parts and the bounds.
    void SwapData(ISharedResource* other) override;
    uint32_t GetRefCount() override { return GetRefCountWord(); }
    const char* GetSharedResourceName() override { return sName.c_str(); }
    void SetSharedResourceName(const char* name) override { sName = name != nullptr ? name : ""; }
    // The mode is not used. False, with no parts kept, when the file cannot
    // be opened, breaks its own lists, or its buffers cannot be made.
    bool Load(int mode) override;
    // Releases the parts and their buffers; the key and the bounds stay.
    void Unload() override { vParts.clear(); }

    const SBoundingSphere* GetBoundingSphere() override { return &oSphere; }
    const SBoundingBox* GetBoundingBox() override { return &oBox; }
    bool HitTest(const CVec2& point, const CMatrix4* matrices) override;

    const std::vector<SMeshPart>& GetParts() override { return vParts; }

protected:
    void ClearContents() override;

private:
    std::string sName;
    std::vector<SMeshPart> vParts;
    SBoundingSphere oSphere = {};
    SBoundingBox oBox = {};
};
