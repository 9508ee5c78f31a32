// Writes the starting corpus of the window-state fuzz target into the folder
// given as the only argument: a state built in code, written as a screen
// file's XML and as a saved game's chunk, an empty state saved, and screen
// files by hand for the keys that are only read: texel maps without
// items, tiled areas and a texture of no size.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/WindowStateForms.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

namespace {

// Texel maps without items: of the 128 x 64 texture, of the texture of no
// size, all -1, and a texture and a mask the managers lack.
constexpr const char* MAPS_XML = R"(<base><State>
<AppearanceNormal Color="-1" Specular="255" TextColor="7"><Texture>ui\window</Texture>
  <Maps x1="10" y1="20" x2="30" y2="40"/><Mask>ui\mask</Mask></AppearanceNormal>
<AppearanceHighlighted><Texture>zero</Texture><Maps x1="1" y1="1" x2="2" y2="2"/></AppearanceHighlighted>
<AppearancePushed><Texture>ui\window</Texture><Maps x1="-1" y1="-1" x2="-1" y2="-1"/></AppearancePushed>
<AppearanceDisabled><Texture>lost</Texture><Maps x1="0" y1="0" x2="8" y2="8"/><Mask>lost</Mask></AppearanceDisabled>
<PushSound>ui\push</PushSound><TextKey>unknown</TextKey>
</State></base>)";

// Tiled areas after an item, cut at their edges, starting between whole
// points, untextured, and with a tile too small to add any.
constexpr const char* TILES_XML = R"(<base><State>
<AppearanceNormal><Texture>ui\window</Texture>
  <SubRects><item><rect x1="0" y1="0" x2="8" y2="8"/><map x1="0" y1="0" x2="8" y2="8"/></item></SubRects>
  <TileRects>
    <item><rect x1="0" y1="0" x2="100" y2="20"/><tile x="32" y="16"/><map x1="0" y1="0" x2="32" y2="16"/></item>
    <item><rect x1="2.5" y1="0.75" x2="10" y2="12"/><tile x="8" y="8"/><map x1="4" y1="2" x2="8" y2="8"/></item>
  </TileRects></AppearanceNormal>
<AppearancePushed><TileRects>
  <item><rect x1="0" y1="0" x2="50" y2="10"/><tile x="0" y="0"/></item>
</TileRects></AppearancePushed>
<AppearanceDisabled><Texture>ui\window</Texture><TileRects>
  <item><rect x1="0" y1="0" x2="50" y2="10"/><tile x="0.5" y="10"/><map x1="0" y1="0" x2="4" y2="4"/></item>
</TileRects></AppearanceDisabled>
<ToolTip>tip</ToolTip><TextKey>k</TextKey>
</State></base>)";

void Build(CWindowState& state) {
    SUIFakeManagers& managers = WindowStateManagers().managers;
    CUIWindowSubState& normal = state.subStates[UI_APPEARANCE_NORMAL];
    normal.texture = managers.pTextures->GetTexture("ui\\window");
    normal.mask = managers.pMasks->GetMask("ui\\mask");
    normal.Color = 0xFF80FF80;
    normal.Specular = 0xFF101010;
    normal.TextColor = 0xFF202020;
    normal.subRects = {{0, 0, 64, 32, 0.5f / 128, 0.5f / 64, 64.5f / 128, 32.5f / 64},
                       {64, 0, 100, 32, 64.5f / 128, 0.5f / 64, 100.5f / 128, 32.5f / 64}};
    CUIWindowSubState& highlighted = state.subStates[UI_APPEARANCE_HIGHLIGHTED];
    highlighted.CopyLook(normal);
    highlighted.Color = 0xFFFFFF00;
    CUIWindowSubState& pushed = state.subStates[UI_APPEARANCE_PUSHED];
    pushed.texture = managers.pTextures->GetTexture("zero");
    pushed.subRects = {{WHOLE_WINDOW, WHOLE_WINDOW, WHOLE_WINDOW, WHOLE_WINDOW, 0, 0, 1, 1}};
    state.subStates[UI_APPEARANCE_DISABLED].subRects = {{2, 2, 30, 10, 0, 0, 1, 1}};
    state.PushSound = "ui\\push";
    state.ClickSound = "ui\\click";
    state.TextKey = "k";
    state.ToolTip = "tip";
    state.BuildText();
    state.toolTipText = CreateCommonObject<IText>(CLASS_ID_TEXT_STRING);
    state.toolTipText->SetText(L"Press me");
}

std::string WrittenXML(CWindowState& state) {
    return FuzzInput(WINDOW_STATE_XML,
                     WriteTree([&](IDataTree* tree) { SerializeStateElement(tree, state); }));
}

std::string Saved(CWindowState& state) {
    const Bytes bytes = Save([&](IStructureSaver* saver) { SerializeStateChunk(saver, state); },
                             WindowStateManagers().factory);
    return FuzzInput(WINDOW_STATE_SAVED, std::string(bytes.begin(), bytes.end()));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    CWindowState built;
    Build(built);
    WriteSeed(folder, "built.xml", WrittenXML(built));
    WriteSeed(folder, "built-saved", Saved(built));
    CWindowState empty;
    WriteSeed(folder, "empty-saved", Saved(empty));
    WriteSeed(folder, "maps.xml", FuzzInput(WINDOW_STATE_XML, MAPS_XML));
    WriteSeed(folder, "tiles.xml", FuzzInput(WINDOW_STATE_XML, TILES_XML));
    return 0;
}
