#pragma once
// One appearance of a window state: the textured, coloured rectangles drawn
// inside the window while it is shown, and the mask that shapes the window's
// hit test. Textures and masks are the managers' shared resources, held by
// ordinary references and bound by name in screen files, through the saver's
// object table in saved games.

#include <cstdint>
#include <vector>

#include "base/RefCount.h"
#include "gfx/IGFXTexture.h"
#include "platform/win32/Types.h"
#include "ui/IManipulator.h"
#include "ui/IUIMask.h"
#include "ui/manipulators/OwnManipulator.h"
#include "ui/window/UISubRect.h"

class IDataTree;
class IStructureSaver;

class CUIWindowSubState {
public:
    // Chunks of the saved form.
    static constexpr uint8_t CHUNK_COLOR = 1;
    static constexpr uint8_t CHUNK_SPECULAR = 2;
    static constexpr uint8_t CHUNK_TEXTURE = 3;
    static constexpr uint8_t CHUNK_SUB_RECTS = 4;
    static constexpr uint8_t CHUNK_TEXT_COLOR = 5;
    static constexpr uint8_t CHUNK_MASK = 6;

    int Serialize(IStructureSaver* saver);
    // The element's keys; reading builds the sub-rectangles anew.
    int SerializeTree(IDataTree* tree);
    // What a window copy takes: everything but the manipulator.
    void CopyLook(const CUIWindowSubState& source);

    // The editor's property object, made on the first call and held for the
    // appearance's life.
    IManipulator* GetManipulator();

    COwnManipulator manipulator;
    std::vector<SUISubRect> subRects;
    CRefPtr<IGFXTexture> texture;
    CRefPtr<IUIMask> mask;
    // The vertex colour of the quads.
    DWORD Color = 0xFFFFFFFF;
    // Their second colour, which blinking replaces.
    DWORD Specular = 0xFF000000;
    // The colour of the window's text while this appearance shows.
    DWORD TextColor = 0;

private:
    void ReadTree(IDataTree* tree);
    void WriteTree(IDataTree* tree);
    void SerializeSubRects(IStructureSaver* saver);
};
