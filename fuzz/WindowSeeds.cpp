// Writes the starting corpus of the window fuzz target into the folder given
// as the only argument: the sample's screen file, a window of two states
// with every field set, written as a screen file's XML and as a saved game's
// chunk, a new static saved, and screen files by hand for the state keys that
// are only read: texel maps without items, tiled areas and a texture of no
// size. For dialogs: a screen file by hand with children nested in a
// container, of classes that are made and of classes that are not, and that
// dialog with a copy of the full static added and a hide slide begun, written
// back as XML and saved with its children as object references, and a
// screen file listing one child more than a dialog may take. For colour
// text scrolls: a screen file by hand with colour pairs, margins and a
// scroll-bar child, written back as XML, saved after logging a few entries,
// and saved again with an entry of its own named in the object table.

#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/WindowForms.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"
#include "ui/bridges/BasicBridges.h"
#include "ui/bridges/ColorTextScrollBridge.h"

namespace {

// Texel maps without items: of the 128 x 64 texture, of the texture of no
// size, all -1, and a texture and a mask the managers lack.
constexpr const char* MAPS_XML = R"(<base><States><item>
<AppearanceNormal Color="-1" Specular="255" TextColor="7"><Texture>ui\window</Texture>
  <Maps x1="10" y1="20" x2="30" y2="40"/><Mask>ui\mask</Mask></AppearanceNormal>
<AppearanceHighlighted><Texture>zero</Texture><Maps x1="1" y1="1" x2="2" y2="2"/></AppearanceHighlighted>
<AppearancePushed><Texture>ui\window</Texture><Maps x1="-1" y1="-1" x2="-1" y2="-1"/></AppearancePushed>
<AppearanceDisabled><Texture>lost</Texture><Maps x1="0" y1="0" x2="8" y2="8"/><Mask>lost</Mask></AppearanceDisabled>
<PushSound>ui\push</PushSound><TextKey>unknown</TextKey>
</item></States></base>)";

// Tiled areas after an item, cut at their edges, starting between whole
// points, untextured, and with a tile too small to add any.
constexpr const char* TILES_XML = R"(<base><States><item>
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
</item></States></base>)";

// An animated dialog over the whole screen. Its children: a masked static,
// a container holding a static named by "type" and a modal container (whose
// modality passes up to the dialog) with a button, a button of two states,
// and classes a container does not make: an unknown one and another module's.
constexpr const char* DIALOG_XML = R"(<base ElementID="20" PositionFlag="17" Animation="1" AnimTime="200"
  MouseWheelMul="2.5"><WindowPos x="0" y="0"/><WindowSize x="800" y="600"/>
<MinPos x="-100" y="-20"/><MaxPos x="0" y="0"/><Script>ui\dialog</Script>
<Children>
<item ClassTypeID="0x10001105" ElementID="21"><WindowPos x="16" y="24"/><WindowSize x="160" y="32"/>
  <States><item><AppearanceNormal><Texture>ui\window</Texture><Maps x1="0" y1="0" x2="64" y2="32"/>
    <Mask>ui\mask</Mask></AppearanceNormal><TextKey>k</TextKey></item></States><ToolTip>crate</ToolTip></item>
<item ClassTypeID="0x10001107" ElementID="22" MouseWheelMul="1"><WindowPos x="300" y="200"/>
  <WindowSize x="200" y="200"/><Children>
  <item type="0x10001105" ElementID="23"><WindowPos x="50" y="50"/><WindowSize x="100" y="100"/></item>
  <item ClassTypeID="0x10001107" ElementID="31415" ModalFlag="1"><WindowPos x="0" y="0"/>
    <WindowSize x="40" y="20"/><Children><item ClassTypeID="0x10001103" ElementID="25">
      <WindowSize x="40" y="20"/></item></Children></item>
  </Children></item>
<item ClassTypeID="0x10001103" ElementID="24"><WindowPos x="780" y="580"/><WindowSize x="20" y="20"/>
  <States><item><TextKey>k</TextKey></item><item><TextKey>game_paused</TextKey></item></States></item>
<item ClassTypeID="12345" ElementID="26"/>
<item ClassTypeID="0x10030005" ElementID="27"/>
</Children></base>)";

// A log beside its scroll bar, a static of element identifier 1, with three
// colour pairs, the last with its body colour missing.
constexpr const char* SCROLL_XML = R"(<base ElementID="40" ScrollBarWidth="12" LeftSpace="6" RightSpace="2"
  TopSpace="3" BottomSpace="5" SBVisible="1"><WindowPos x="100" y="100"/><WindowSize x="300" y="120"/>
<States><item><TextKey>k</TextKey></item></States>
<Children><item ClassTypeID="0x10001105" ElementID="1"><WindowPos x="0" y="0"/><WindowSize x="12" y="120"/>
  <States><item><AppearanceNormal><Texture>ui\window</Texture><Maps x1="0" y1="0" x2="12" y2="64"/>
  </AppearanceNormal></item></States></item></Children>
<Colors><item first="-1" second="-16711936"/><item first="-65536" second="-256"/><item first="255"/></Colors>
</base>)";

// A static whose every field differs from a new one's, with two states.
class CFullySetStatic : public CUIStaticBridge {
public:
    void Fill() {
        oScreenRect = {10, 20, 170, 52};
        nPositionFlag = 0x23;
        oWindowPos = {10, 20};
        oWindowSize = {160, 32};
        nElementID = 12;
        bActiveFlag = false;
        nVisibleFlag = 2;
        vStates.resize(2);
        FillState(vStates[0], "k", L"Press me");
        FillState(vStates[1], "game_paused", L"");
        nCurrentState = 1;
        nAppearance = UI_APPEARANCE_DISABLED;
        bBackground = true;
        sHighSound = "ui\\high";
        nTextAlign = 0x22;
        nTextColor = 0xFF102030;
        oShiftText = {1, 2};
        nFontSize = 2;
        oTextPos = {3, 4};
        bRedLine = true;
        bSingleLine = true;
        nShadowColor = 0xFF405060;
        oShadowShift = {1, -1};
        sToolTip = "crate";
        oBoundRect = {0, 0, 320, 240};
        bBoundFlag = true;
        nBlink = 3;
        nBlinkStart = 1000;
        nBlinkColor = 0xFFFF0000;
        bBlinking = true;
        nBlinkDuration = 500;
        nBlinkColorIndex = 1;
    }

private:
    static void FillState(CWindowState& state, const char* textKey, const wchar_t* toolTip) {
        SUIFakeManagers& managers = WindowManagers().managers;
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
        state.TextKey = textKey;
        state.ToolTip = "tip";
        state.BuildText();
        state.toolTipText = CreateCommonObject<IText>(CLASS_ID_TEXT_STRING);
        state.toolTipText->SetText(toolTip);
    }
};

// `kind` is 0 for a static, WINDOW_DIALOG for a dialog, WINDOW_SCROLL for a
// colour text scroll.
std::string WrittenXML(IUIElement* window, uint8_t kind = 0) {
    return FuzzInput(kind | WINDOW_XML, WriteTree([&](IDataTree* tree) { window->SerializeTree(tree); }));
}

// With an entry, the input names it after the window.
std::string Saved(IUIElement* window, uint8_t kind = 0, CRefPtr<CColorTextEntry> entry = nullptr) {
    const Bytes bytes =
        Save([&](IStructureSaver* saver) { SerializeSavedInput(saver, window, entry, entry != nullptr); },
             WindowManagers().factory);
    if (entry)
        kind |= WINDOW_ENTRY;
    return FuzzInput(kind | WINDOW_SAVED, std::string(bytes.begin(), bytes.end()));
}

// The hand-written dialog with a copy of `child` added at the front, in the
// middle of a hide slide; owned, since its children hold it.
COwnerPtr<IUIContainer> BuiltDialog(IUIElement* child) {
    COwnerPtr<IUIContainer> dialog = new CUIDialogBridge;
    ReadTree(DIALOG_XML, [&](IDataTree* tree) { dialog->SerializeTree(tree); });
    dialog->AddChild(child->Duplicate());
    WindowManagers().managers.pTimer->nRealTime = 1000;
    dialog->ShowWindow(0);
    return dialog;
}

// The hand-written log with a chat's worth of entries; owned, since its
// children hold it.
COwnerPtr<IUIColorTextScroll> BuiltScroll() {
    COwnerPtr<IUIColorTextScroll> scroll = new CUIColorTextScrollBridge;
    ReadTree(SCROLL_XML, [&](IDataTree* tree) { scroll->SerializeTree(tree); });
    const CTRect<float> screen = {0, 0, 800, 600};
    scroll->Reposition(&screen);
    scroll->AddColorText(L"Anna:", L"Shall we meet at the bridge?", 0);
    scroll->AddColorText(nullptr, L"Server: the game is saved.", 1);
    scroll->AddColorText(L"Boris:", nullptr, 2);
    return scroll;
}

// An entry with a header, its indent and two bodies, which only a saved game
// gives (the log makes one body an entry).
CRefPtr<CColorTextEntry> BuiltEntry() {
    CRefPtr<CColorTextEntry> entry = new CColorTextEntry;
    entry->height = 32;
    entry->top = 1;
    entry->headerColor = 0xFFFF0000;
    entry->bodyColor = 0xFFFFFF00;
    entry->header = L"Anna:";
    entry->indent = 60;
    entry->bodies = {L"Shall we meet", L"at the bridge?"};
    return entry;
}

// The sample data's screen file, empty when it cannot be read.
std::string SampleScreenFile() {
    std::ifstream file(std::string(SAMPLE_UI_FOLDER) + "/sample_static.xml", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A dialog with one static more than it may take as children from a file:
// what its count word holds, short of what the program keeps free.
constexpr int CROWDED_CHILDREN = static_cast<int>(REF_FIELD_MAX - REF_KEPT_FREE) + 1;

std::string CrowdedDialogXML() {
    std::string text = "<base><Children>";
    for (int i = 0; i < CROWDED_CHILDREN; ++i)
        text += R"(<item ClassTypeID="0x10001105"/>)";
    return text + "</Children></base>";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    const std::string sample = SampleScreenFile();
    if (sample.empty())
        return 1;
    WriteSeed(folder, "sample.xml", FuzzInput(WINDOW_XML, sample));
    CRefPtr<CFullySetStatic> built = new CFullySetStatic;
    built->Fill();
    WriteSeed(folder, "built.xml", WrittenXML(built));
    WriteSeed(folder, "built-saved", Saved(built));
    CRefPtr<IUIElement> empty = new CUIStaticBridge;
    WriteSeed(folder, "empty-saved", Saved(empty));
    WriteSeed(folder, "maps.xml", FuzzInput(WINDOW_XML, MAPS_XML));
    WriteSeed(folder, "tiles.xml", FuzzInput(WINDOW_XML, TILES_XML));
    WriteSeed(folder, "dialog.xml", FuzzInput(WINDOW_DIALOG | WINDOW_XML, DIALOG_XML));
    COwnerPtr<IUIContainer> dialog = BuiltDialog(built);
    WriteSeed(folder, "dialog-built.xml", WrittenXML(dialog, WINDOW_DIALOG));
    WriteSeed(folder, "dialog-saved", Saved(dialog, WINDOW_DIALOG));
    WriteSeed(folder, "crowded-dialog.xml", FuzzInput(WINDOW_DIALOG | WINDOW_XML, CrowdedDialogXML()));
    WriteSeed(folder, "scroll.xml", FuzzInput(WINDOW_SCROLL | WINDOW_XML, SCROLL_XML));
    COwnerPtr<IUIColorTextScroll> scroll = BuiltScroll();
    WriteSeed(folder, "scroll-built.xml", WrittenXML(scroll, WINDOW_SCROLL));
    WriteSeed(folder, "scroll-saved", Saved(scroll, WINDOW_SCROLL));
    WriteSeed(folder, "scroll-entry-saved", Saved(scroll, WINDOW_SCROLL, BuiltEntry()));
    return 0;
}
