#include "game/shell/systems/GameSystems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "base/KavioBinding.h"
#include "base/SavedStrings.h"
#include "base/StringFormat.h"
#include "base/share/BasicShare.h"
#include "base/share/ISharedManager.h"
#include "game/multiplayer/history/CommandsHistory.h"
#include "game/multiplayer/transceivers/SinglePlayerTransceiver.h"
#include "game/scenario/IUserProfile.h"
#include "game/shell/IMainLoop.h"
#include "game/shell/IText.h"
#include "game/shell/ITextManager.h"
#include "game/shell/mainloop/MainLoop.h"
#include "game/shell/modules/ModuleLoader.h"
#include "gfx/IFontManager.h"
#include "gfx/IGFX.h"
#include "gfx/IGFXFont.h"
#include "gfx/IGFXText.h"
#include "gfx/IGFXTexture.h"
#include "gfx/IMeshManager.h"
#include "gfx/ITextureManager.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IDataTree.h"
#include "kavio/IGlobalVars.h"
#include "kavio/IOptionSystem.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/IStructureSaver.h"
#include "outside/input/IInput.h"
#include "outside/screens/IUIVisitor.h"
#include "platform/win32/Paths.h"
#include "sfx/ISFX.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/NullModules.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/StderrCapture.h"
#include "tests/support/TempFolder.h"
#include "ui/IManipulatorIterator.h"
#include "ui/IUIButton.h"
#include "ui/IUIColorTextScroll.h"
#include "ui/IUIDialog.h"
#include "ui/IUIStatic.h"

namespace {

// The modules the game systems need, as the build puts them beside the tests.
const char* const MODULES[] = {"ailogic.dll", "anim.dll",  "gfx.dll",     "image.dll", "input.dll",
                               "network.dll", "scene.dll", "screens.dll", "sfx.dll",   "ui.dll"};

// Every object a full start publishes, in the order of start-up.
const int PUBLISHED[] = {0x100101F4, 0x10070002, 0x10050002, 0x10040001, 0x10030001, 0x10030002, 0x10030003,
                         0x10030004, 0x10090001, 0x10090003, 0x10020002, 0x10060003, 0x10060004, 0x1006001B,
                         0x100F0002, 0x100F0019, 0x100A0001, 0x10060001, 0x10060002, 0x100C0001, 0x10010190,
                         0x10010002, 0x100E008A, 0x100E00CE, 0x100E00EC, 0x10010064, 0x10010067};

// A folder of modules for one test: copies of the built modules, one of
// them left out or replaced as the test says. Kavio stays the one the
// program bound to.
class CModuleFolder : public CTempFolder {
public:
    explicit CModuleFolder(const std::string& omitted = "", const std::string& replacement = "") {
        const std::filesystem::path built = GetProgramFolder();
        for (const char* module : MODULES) {
            if (module == omitted) {
                if (!replacement.empty())
                    std::filesystem::copy_file(built / replacement, Path() / module);
                continue;
            }
            std::filesystem::copy_file(built / module, Path() / module);
        }
    }
};

// The sample's archive, copied into `copy`, mounted as the program mounts
// its main data storage; null when it cannot be.
CRefPtr<IDataStorage> MountSampleArchive(const CTempFolder& copy) {
    std::filesystem::create_directories(copy.Path() / "data");
    std::filesystem::copy_file(std::filesystem::path(SAMPLE_DATA_FOLDER) / "data" / "sample.pak",
                               copy.Path() / "data" / "sample.pak");
    return GetKavioBinding().pSLS->CreateStorage(copy.Windows("data\\*.pak").c_str(), STREAM_ACCESS_READ,
                                                 STORAGE_TYPE_MOD);
}

// Kavio's own services survive the registry being cleared at shut-down, and
// come back for the next test.
class GameSystemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        pRegistry = GetKavioBinding().pSingleton;
        ASSERT_NE(pRegistry, nullptr);
        for (int id :
             {SINGLETON_GLOBAL_VARS, SINGLETON_CONSOLE_BUFFER, SINGLETON_RANDOM_GEN, SINGLETON_OPTION_SYSTEM})
            vKavioServices.push_back({id, pRegistry->Get(id)});
    }
    void TearDown() override {
        const CDebugOutputCapture quiet;
        UnloadModules();
        for (const auto& [id, service] : vKavioServices)
            pRegistry->Register(id, service);
    }

    bool Start(const CModuleFolder& folder) {
        const CDebugOutputCapture quiet;
        LoadModules(folder.Windows());
        AddModuleFactories();
        const bool started = InitGameSystems(nullptr, nullptr, nullptr, 1);
        sOutput = quiet.Text();
        return started;
    }

    // Starts the modules on the sample's archive, copied into `copy` and
    // mounted as the main data storage before start-up, which loads the text
    // tables from it; null when it cannot be mounted or the start fails.
    CRefPtr<IDataStorage> StartOnTheSample(const CTempFolder& copy, const CModuleFolder& folder) {
        CRefPtr<IDataStorage> storage = MountSampleArchive(copy);
        if (!storage)
            return nullptr;
        pRegistry->Register(SINGLETON_MAIN_STORAGE, storage);
        return Start(folder) ? storage : nullptr;
    }

    // The published objects among PUBLISHED, in order.
    std::vector<int> Published() const {
        std::vector<int> ids;
        for (int id : PUBLISHED) {
            if (pRegistry->Get(id) != nullptr)
                ids.push_back(id);
        }
        return ids;
    }

    std::string Var(const char* name) const {
        const char* value = FindSingleton<IGlobalVars>(pRegistry, SINGLETON_GLOBAL_VARS)->GetVar(name);
        return value != nullptr ? value : "<missing>";
    }

    ISingleton* pRegistry = nullptr;
    std::vector<std::pair<int, CRefPtr<IRefCount>>> vKavioServices;
    std::string sOutput;
};

TEST_F(GameSystemsTest, EveryModulePublishesItsObjects) {
    const CModuleFolder folder;
    ASSERT_TRUE(Start(folder));
    EXPECT_TRUE(AreGameSystemsRunning());
    EXPECT_EQ(Published(), std::vector<int>(std::begin(PUBLISHED), std::end(PUBLISHED)));
    auto* sfx = FindSingleton<ISFX>(pRegistry, SINGLETON_SFX);
    ASSERT_NE(sfx, nullptr);
    EXPECT_TRUE(sfx->IsStarted());
    // The managers published their settings as they started.
    EXPECT_EQ(Var("SharedResource.Mask.Ext"), ".tga");
    EXPECT_EQ(Var("SharedResource.Sound.Ext"), ".wav");
    EXPECT_EQ(Var("SharedResource.Font.Metrics.Ext"), "\\1.tfd");
    EXPECT_EQ(Var("SharedResource.Mesh.Animation.Ext"), "");
    EXPECT_EQ(Var("SharedResource.Text.Dialog.Ext"), ".txt");

    {
        const CDebugOutputCapture quiet;
        ShutdownGameSystems();
    }
    EXPECT_EQ(GetNumModules(), 0);
    EXPECT_EQ(pRegistry->Get(SINGLETON_GFX), nullptr);
}

// The started modules make the sample's fonts and meshes from their files:
// the graphics module's factory knows every resource class it hands out.
TEST_F(GameSystemsTest, TheStartedGraphicsModuleLoadsTheSamplesFontsAndMeshes) {
    CTempFolder copy;
    CRefPtr<IDataStorage> storage = MountSampleArchive(copy);
    ASSERT_TRUE(storage);
    const CModuleFolder folder;
    ASSERT_TRUE(Start(folder));
    pRegistry->Register(SINGLETON_MAIN_STORAGE, storage);
    auto* fonts = FindSingleton<IFontManager>(pRegistry, SINGLETON_FONT_MANAGER);
    ASSERT_NE(fonts, nullptr);
    IGFXFont* medium = fonts->GetFont("fonts\\medium");
    ASSERT_NE(medium, nullptr);
    EXPECT_GT(medium->GetHeight(), 0);
    EXPECT_GT(medium->GetTextWidth("Hello", 5), 0.0f);
    // Meshes live in the device's buffers.
    auto* gfx = FindSingleton<IGFX>(pRegistry, SINGLETON_GFX);
    ASSERT_NE(gfx, nullptr);
    ASSERT_TRUE(gfx->SetMode(320, 240, 32, 0, 2, 0));
    auto* meshes = FindSingleton<IMeshManager>(pRegistry, SINGLETON_MESH_MANAGER);
    ASSERT_NE(meshes, nullptr);
    EXPECT_NE(meshes->GetMesh("models\\boat"), nullptr);
    {
        const CDebugOutputCapture quiet;
        ShutdownGameSystems();
    }
}

// A stream of a memory storage of the loaded Kavio, which outlives the
// storage; null when it cannot be made.
CRefPtr<IDataStream> KavioMemoryStream() {
    CRefPtr<IDataStorage> memory = GetKavioBinding().pSLS->CreateStorage(
        "", STREAM_ACCESS_READ | STREAM_ACCESS_WRITE, STORAGE_TYPE_MEMORY);
    return memory ? memory->CreateStream("tree.xml", STREAM_ACCESS_READ | STREAM_ACCESS_WRITE) : nullptr;
}

// The text a writing XML tree of the loaded Kavio makes of what `write`
// writes.
std::string WrittenXML(const std::function<void(IDataTree*)>& write) {
    CRefPtr<IDataStream> stream = KavioMemoryStream();
    if (!stream)
        return {};
    {
        CRefPtr<IDataTree> tree = GetKavioBinding().pSLS->CreateDataTreeXML(stream, DTM_WRITE, "base");
        write(tree);
    }
    std::string text(static_cast<size_t>(stream->GetSize()), '\0');
    stream->Seek(0, SEEK_ORIGIN_BASE);
    text.resize(static_cast<size_t>(std::max(stream->Read(text.data(), static_cast<int>(text.size())), 0)));
    return text;
}

// The names a saved table holds, in its order; empty without the table.
std::vector<std::string> SavedTableNames(IStructureSaver* saver, ChunkID table) {
    std::vector<std::string> names;
    if (!saver->StartChunk(table))
        return names;
    const int count = saver->CountChunks(CHUNK_SHARE_NAME);
    for (int i = 1; i <= count; ++i) {
        saver->SetChunkCounter(i);
        SerializeStringChunk(saver, CHUNK_SHARE_NAME, names.emplace_back());
    }
    saver->FinishChunk();
    std::ranges::sort(names);
    return names;
}

// A reader of a saved game goes by its chunk numbers: no two tables of the
// started modules, and no table and the main loop's own chunks, share one.
// The graphics module's tables lie in chunks of their own.
TEST_F(GameSystemsTest, ASavedGameHoldsEveryChunkOnce) {
    CTempFolder copy;
    CRefPtr<IDataStorage> storage = MountSampleArchive(copy);
    ASSERT_TRUE(storage);
    const CModuleFolder folder;
    ASSERT_TRUE(Start(folder));
    pRegistry->Register(SINGLETON_MAIN_STORAGE, storage);
    auto* gfx = FindSingleton<IGFX>(pRegistry, SINGLETON_GFX);
    ASSERT_NE(gfx, nullptr);
    ASSERT_TRUE(gfx->SetMode(320, 240, 32, 0, 2, 0));
    ASSERT_NE(FindSingleton<IFontManager>(pRegistry, SINGLETON_FONT_MANAGER)->GetFont("fonts\\medium"),
              nullptr);
    ASSERT_NE(FindSingleton<IMeshManager>(pRegistry, SINGLETON_MESH_MANAGER)->GetMesh("models\\boat"),
              nullptr);
    ASSERT_NE(FindSingleton<ITextureManager>(pRegistry, SINGLETON_TEXTURE_MANAGER)
                  ->GetTexture("textures\\ui\\window"),
              nullptr);
    CRefPtr<IDataStream> stream = KavioMemoryStream();
    ASSERT_TRUE(stream);
    {
        const CDebugOutputCapture quiet;
        CRefPtr<CMainLoop> loop = new CMainLoop;
        CRefPtr<IStructureSaver> writer =
            GetKavioBinding().pSLS->CreateStructureSaver(stream, SSM_WRITE, nullptr);
        ASSERT_TRUE(writer);
        loop->SerializeGame(writer, nullptr);
    }

    stream->Seek(0, SEEK_ORIGIN_BASE);
    CRefPtr<IStructureSaver> saver = GetKavioBinding().pSLS->CreateStructureSaver(stream, SSM_READ, nullptr);
    ASSERT_TRUE(saver);
    for (int id = 0; id <= UINT8_MAX; ++id)
        EXPECT_LE(saver->CountChunks(static_cast<ChunkID>(id)), 1) << "chunk " << id;
    // Chunk 1 is the main loop's queue, empty here.
    ASSERT_TRUE(saver->StartChunk(1));
    for (int id = 0; id <= UINT8_MAX; ++id)
        EXPECT_EQ(saver->CountChunks(static_cast<ChunkID>(id)), 0) << "chunk " << id << " in chunk 1";
    saver->FinishChunk();
    EXPECT_EQ(SavedTableNames(saver, 104),
              (std::vector<std::string>{"fonts\\medium\\1", "textures\\ui\\window"}));
    EXPECT_EQ(SavedTableNames(saver, 105), (std::vector<std::string>{"models\\boat"}));
    EXPECT_EQ(SavedTableNames(saver, 106), (std::vector<std::string>{"fonts\\medium"}));
    saver = nullptr;
    {
        const CDebugOutputCapture quiet;
        ShutdownGameSystems();
    }
}

// The interface module's plain controls come from the common factory: a
// static draws no background unless told to, a button does.
TEST_F(GameSystemsTest, TheStartedInterfaceModuleMakesStaticsAndButtons) {
    const CModuleFolder folder;
    ASSERT_TRUE(Start(folder));
    const struct {
        int classID;
        const char* background;
    } CASES[] = {{CLASS_ID_UI_STATIC, "Background=\"0\""}, {CLASS_ID_UI_BUTTON, "Background=\"1\""}};
    IObjectFactory* common = GetKavioBinding().pSLS->GetFactory();
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.classID);
        CRefPtr<IUIElement> element = CreateCommonObject<IUIElement>(test.classID);
        ASSERT_TRUE(element);
        EXPECT_EQ(common->GetObjectTypeID(element), test.classID);
        const std::string xml = WrittenXML([&](IDataTree* tree) { element->SerializeTree(tree); });
        EXPECT_NE(xml.find(test.background), std::string::npos) << xml;
        // Made unheld: the one owning reference taken here is the only one,
        // so dropping it empties the window that the ordinary one keeps.
        COwnerPtr<IUIElement>(element.Get()).Reset();
        EXPECT_EQ(element->IsValid(), 0);
    }
}

// A dialog's screen file: a static (1), a button (31416, two states), a
// nested dialog (3, named by "type") holding a button (4), then an unmade
// window class (0x10001110, 5) and a class of the graphics module
// (0x10030005, 6).
const char* const DIALOG_SCREEN = R"(<?xml version="1.0"?>
<base PositionFlag="17" ElementID="100">
  <WindowPos x="20" y="10"/>
  <WindowSize x="200" y="100"/>
  <Children>
    <item ClassTypeID="268439813" ElementID="1"><WindowSize x="50" y="20"/></item>
    <item ClassTypeID="268439811" ElementID="31416">
      <WindowPos x="60" y="40"/>
      <WindowSize x="80" y="30"/>
      <States><item/><item/></States>
    </item>
    <item type="268439815" ElementID="3">
      <WindowPos x="0" y="60"/>
      <WindowSize x="50" y="30"/>
      <Children><item ClassTypeID="268439811" ElementID="4"><WindowSize x="10" y="10"/></item></Children>
    </item>
    <item ClassTypeID="268439824" ElementID="5"/>
    <item ClassTypeID="268632069" ElementID="6"/>
  </Children>
</base>
)";

// A dialog of the started interface module read from DIALOG_SCREEN by the
// loaded Kavio's XML tree; null when it cannot be made. Owned, as a screen
// owns its windows: the children's references on their parent are ordinary
// ones, so only dropping the owner releases the tree.
COwnerPtr<IUIDialog> ReadScreenDialog() {
    COwnerPtr<IUIDialog> dialog = CreateCommonObject<IUIDialog>(CLASS_ID_UI_DIALOG);
    CRefPtr<IDataStream> file = KavioMemoryStream();
    if (!dialog || !file)
        return nullptr;
    file->Write(DIALOG_SCREEN, static_cast<int>(std::strlen(DIALOG_SCREEN)));
    file->Seek(0, SEEK_ORIGIN_BASE);
    CRefPtr<IDataTree> tree = GetKavioBinding().pSLS->CreateDataTreeXML(file, DTM_READ, "base");
    dialog->SerializeTree(tree);
    return dialog;
}

// The class identifiers of the children a written screen file names, in the
// order of the text.
std::vector<int> WrittenClasses(const std::string& xml) {
    static const std::regex CLASS_ID("ClassTypeID=\"(-?[0-9]+)\"");
    std::vector<int> ids;
    for (auto match = std::sregex_iterator(xml.begin(), xml.end(), CLASS_ID); match != std::sregex_iterator();
         ++match)
        ids.push_back(std::stoi((*match)[1]));
    return ids;
}

// A dialog read from a screen file holds the windows its items name, nested
// ones too, and leaves out what is no window of the module; a click on its
// button advances the button, whose change the dialog hears and passes to the
// input module as element 31416's; written back, every child names its class.
TEST_F(GameSystemsTest, TheStartedInterfaceModuleReadsADialogAndRoutesItsClicks) {
    const CModuleFolder folder;
    ASSERT_TRUE(Start(folder));
    COwnerPtr<IUIDialog> dialog = ReadScreenDialog();
    ASSERT_TRUE(dialog);
    for (int id : {1, 31416, 3}) {
        SCOPED_TRACE(id);
        IUIElement* child = dialog->GetChild(id);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->GetParent(), dialog.Get());
    }
    EXPECT_EQ(dialog->GetChild(5), nullptr);
    EXPECT_EQ(dialog->GetChild(6), nullptr);
    IUIElement* nestedButton = dialog->GetChild(4);
    ASSERT_NE(nestedButton, nullptr);
    ASSERT_NE(nestedButton->GetParent(), nullptr);
    EXPECT_EQ(nestedButton->GetParent()->GetElementID(), 3);

    const CTRect<float> parent = {100, 50, 740, 530};
    dialog->Reposition(&parent);
    IUIElement* button = dialog->GetChild(31416);
    CTRect<float> place = {};
    button->GetPlacement(nullptr, nullptr, &place);
    ASSERT_EQ(place, (CTRect<float>{180, 100, 260, 130}));
    auto* input = FindSingleton<IInput>(pRegistry, SINGLETON_INPUT);
    ASSERT_NE(input, nullptr);
    // Only what the click makes the dialog post is looked at.
    SMainLoopCommand command = {};
    while (input->GetCommand(command)) {
    }
    const CVec2 point = {220, 115};
    EXPECT_TRUE(dialog->OnButtonDown(&point, 1));
    EXPECT_TRUE(dialog->OnButtonUp(&point, 1));
    EXPECT_EQ(button->GetCurrentState(), 1);
    ASSERT_TRUE(input->GetCommand(command));
    EXPECT_EQ((std::vector<int>{command.id, command.param}), (std::vector<int>{0x40007AB8, 0}));
    EXPECT_FALSE(input->GetCommand(command));

    // The clicked button came to the front of the list.
    const std::string xml = WrittenXML([&](IDataTree* tree) { dialog->SerializeTree(tree); });
    EXPECT_EQ(WrittenClasses(xml), (std::vector<int>{CLASS_ID_UI_BUTTON, CLASS_ID_UI_STATIC,
                                                     CLASS_ID_UI_DIALOG, CLASS_ID_UI_BUTTON}))
        << xml;
}

// A dialog's duplicate holds a duplicate of every child that duplicates
// itself (buttons do not), each a child of the duplicate.
TEST_F(GameSystemsTest, ADialogDuplicatesItsChildrenThatCopy) {
    const CModuleFolder folder;
    ASSERT_TRUE(Start(folder));
    COwnerPtr<IUIDialog> dialog = ReadScreenDialog();
    ASSERT_TRUE(dialog);
    COwnerPtr<IUIElement> copy = dialog->Duplicate();
    ASSERT_TRUE(copy);
    EXPECT_EQ(GetKavioBinding().pSLS->GetFactory()->GetObjectTypeID(copy), CLASS_ID_UI_DIALOG);
    auto* container = dynamic_cast<IUIContainer*>(copy.Get());
    ASSERT_NE(container, nullptr);
    for (int id : {1, 3}) {
        SCOPED_TRACE(id);
        IUIElement* child = container->GetChild(id);
        ASSERT_NE(child, nullptr);
        EXPECT_NE(child, dialog->GetChild(id));
        EXPECT_EQ(child->GetParent(), container);
        EXPECT_EQ(dialog->GetChild(id)->GetParent(), dialog.Get());
    }
    EXPECT_EQ(container->GetChild(31416), nullptr);
    EXPECT_EQ(container->GetChild(4), nullptr);
}

// The window read from the screen file `name` of the storage.
::testing::AssertionResult ReadScreenFile(IDataStorage* storage, const char* name, IUIElement* window) {
    CRefPtr<IDataStream> file = storage->OpenStream(name, STREAM_ACCESS_READ);
    if (!file)
        return ::testing::AssertionFailure() << name << " is missing";
    CRefPtr<IDataTree> tree = GetKavioBinding().pSLS->CreateDataTreeXML(file, DTM_READ, "base");
    const int answer = window->SerializeTree(tree);
    if (answer != 0)
        return ::testing::AssertionFailure() << name << " read with " << answer;
    return ::testing::AssertionSuccess();
}

// The sample's screen file, read from the main data storage, gives a static
// its place, and its texture, text and tooltip from the started managers.
TEST_F(GameSystemsTest, AStaticReadsTheSamplesScreenFile) {
    const CTempFolder copy;
    const CModuleFolder folder;
    CRefPtr<IDataStorage> storage = StartOnTheSample(copy, folder);
    ASSERT_TRUE(storage);
    auto* texts = FindSingleton<ITextManager>(pRegistry, SINGLETON_TEXT_MANAGER);
    auto* textures = FindSingleton<ITextureManager>(pRegistry, SINGLETON_TEXTURE_MANAGER);
    ASSERT_NE(texts, nullptr);
    ASSERT_NE(textures, nullptr);
    IText* paused = texts->GetString("game_paused");
    IText* crate = texts->GetString("crate");
    ASSERT_NE(paused, nullptr);
    ASSERT_NE(crate, nullptr);
    ASSERT_GT(paused->GetLength(), 0);
    ASSERT_GT(crate->GetLength(), 0);

    CRefPtr<IUIElement> window = CreateCommonObject<IUIElement>(CLASS_ID_UI_STATIC);
    ASSERT_TRUE(window);
    ASSERT_TRUE(ReadScreenFile(storage, "ui\\sample_static.xml", window));
    EXPECT_EQ(window->GetElementID(), 7);
    CVec2 position = {};
    CVec2 size = {};
    EXPECT_EQ(window->GetPlacement(&position, &size, nullptr), 0x11);
    EXPECT_EQ((std::vector<float>{position.x, position.y, size.x, size.y}),
              (std::vector<float>{16, 56, 160, 32}));
    EXPECT_STREQ(window->GetStateText(0), paused->GetText());
    EXPECT_EQ(window->GetTexture(), textures->GetTexture("textures\\ui\\window"));
    EXPECT_NE(window->GetTexture(), nullptr);

    const CTRect<float> parent = {100, 50, 740, 530};
    window->Reposition(&parent);
    ASSERT_TRUE(window->IsVisible());
    CTRect<float> shown = {};
    IText* toolTip = window->GetToolTip(nullptr, &shown);
    ASSERT_NE(toolTip, nullptr);
    EXPECT_STREQ(toolTip->GetText(), crate->GetText());
    EXPECT_EQ(shown, (CTRect<float>{116, 106, 276, 138}));
}

// A mod's screen may name one resource in more states than the resource can
// count holders: the screen is still read whole, and the resource is kept
// for the rest of the run, as the debugger line says.
TEST_F(GameSystemsTest, AScreenNamingOneResourceMoreOftenThanItCanCountIsReadWhole) {
    const CTempFolder copy;
    const CTempFolder mod;
    const CModuleFolder folder;
    ASSERT_TRUE(StartOnTheSample(copy, folder));
    CRefPtr<IDataStorage> modStorage = GetKavioBinding().pSLS->CreateStorage(
        mod.Windows("").c_str(), STREAM_ACCESS_READ, STORAGE_TYPE_FOLDER);
    ASSERT_TRUE(modStorage);
    auto* fonts = FindSingleton<IFontManager>(pRegistry, SINGLETON_FONT_MANAGER);
    auto* textures = FindSingleton<ITextureManager>(pRegistry, SINGLETON_TEXTURE_MANAGER);
    auto* texts = FindSingleton<ITextManager>(pRegistry, SINGLETON_TEXT_MANAGER);
    ASSERT_TRUE(fonts != nullptr && textures != nullptr && texts != nullptr);

    std::string textured;
    for (const char* appearance :
         {"AppearanceNormal", "AppearanceHighlighted", "AppearancePushed", "AppearanceDisabled"})
        textured += FormatString("<%s><Texture>textures\\ui\\window</Texture></%s>", appearance, appearance);
    // Each case has a font of its own, since every state holds its font.
    const struct {
        const char* what;
        IRefCount* named;
        int fontSize;
        int states;
        std::string state;
    } cases[] = {
        {"one texture in every appearance", textures->GetTexture("textures\\ui\\window"), 0, 1024,
         "<item>" + textured + "</item>"},
        {"one text key", texts->GetString("game_paused"), 1, 4096,
         "<item><TextKey>game_paused</TextKey></item>"},
        {"the font of every state's text", fonts->GetFont("fonts\\large"), 2, 4096, "<item/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.named, nullptr);
        std::string screen = FormatString("<base FontSize=\"%d\"><States>", c.fontSize);
        for (int i = 0; i < c.states; ++i)
            screen += c.state;
        mod.Write("many_states.xml", screen + "</States></base>");

        // The modules say it on their own debugger lines, stderr here.
        CStderrCapture said;
        CRefPtr<IUIElement> window = CreateCommonObject<IUIElement>(CLASS_ID_UI_STATIC);
        ASSERT_TRUE(window);
        ASSERT_TRUE(ReadScreenFile(modStorage, "many_states.xml", window));
        window = nullptr;
        EXPECT_NE(said.Take().find("the object is kept for the rest of the run"), std::string::npos);
        const auto* counted = dynamic_cast<const CRefCountWord*>(c.named);
        ASSERT_NE(counted, nullptr);
        EXPECT_NE(counted->GetRefCountWord() & REF_STUCK_ORDINARY, 0u);
        EXPECT_EQ(c.named->IsValid(), 1);
    }
}

// An editor walks the properties of the sample's static through the started
// interface module, reads each that has a value, hands it back as the editor
// would (file names under its data folder) and changes a few.
TEST_F(GameSystemsTest, AnEditorReadsAndSetsEveryPropertyOfTheSamplesStatic) {
    const CTempFolder copy;
    const CModuleFolder folder;
    CRefPtr<IDataStorage> storage = StartOnTheSample(copy, folder);
    ASSERT_TRUE(storage);
    CRefPtr<IUIElement> window = CreateCommonObject<IUIElement>(CLASS_ID_UI_STATIC);
    ASSERT_TRUE(window);
    ASSERT_TRUE(ReadScreenFile(storage, "ui\\sample_static.xml", window));
    IManipulator* editor = window->GetManipulator();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(window->GetManipulator(), editor);

    const std::wstring prefix = L"c:\\q4\\data\\";
    std::vector<std::string> names;
    std::vector<std::string> unanswered;
    CRefPtr<IManipulatorIterator> walk = editor->CreateIterator();
    for (; !walk->IsEnd(); walk->Next()) {
        const SPropertyDesc* property = walk->GetCurrent();
        ASSERT_NE(property, nullptr);
        const std::string name = property->name;
        names.push_back(name);
        _variant_t value;
        if (!editor->GetValue(name.c_str(), &value)) {
            unanswered.push_back(name);
            continue;
        }
        _variant_t given = value;
        if (property->displayKind == 2) {
            ASSERT_EQ(value.vt, VT_BSTR) << name;
            given = (prefix + value.bstrVal).c_str();
        }
        if (name.ends_with("Texture") && SysStringLen(value.bstrVal) == 0)
            continue;  // an appearance without texture cannot be given none
        EXPECT_TRUE(editor->SetValue(name.c_str(), &given)) << name;
        _variant_t again;
        EXPECT_TRUE(editor->GetValue(name.c_str(), &again)) << name;
        EXPECT_TRUE(again == value) << name;
    }
    std::vector<std::string> expected = {"Pos.X", "Pos.Y", "Size.X", "Size.Y", "Window ID", "Visible status"};
    for (const char* look :
         {"States[0].SubStates[0].", "States[0].SubStates[1].", "States[0].SubStates[2]."}) {
        for (const char* property : {"Pos.X", "Pos.Y", "Size.X", "Size.Y", "Texture"})
            expected.push_back(std::string(look) + property);
    }
    for (const char* property :
         {"States[0].Push sound", "States[0].Click sound", "States[0].Text", "High sound"})
        expected.emplace_back(property);
    EXPECT_EQ(names, expected);
    // The file gives the highlighted and pushed appearances no rectangle.
    std::vector<std::string> placed;
    for (const std::string& name : expected) {
        if (name.starts_with("States[0].SubStates[1].P") || name.starts_with("States[0].SubStates[1].S") ||
            name.starts_with("States[0].SubStates[2].P") || name.starts_with("States[0].SubStates[2].S"))
            placed.push_back(name);
    }
    EXPECT_EQ(unanswered, placed);

    auto* textures = FindSingleton<ITextureManager>(pRegistry, SINGLETON_TEXTURE_MANAGER);
    ASSERT_NE(textures, nullptr);
    _variant_t texture;
    ASSERT_TRUE(editor->GetValue("States[0].SubStates[0].Texture", &texture));
    EXPECT_TRUE(texture == _variant_t(L"textures\\ui\\window"));
    const _variant_t onHighlight = (prefix + L"textures\\ui\\window").c_str();
    ASSERT_TRUE(editor->SetValue("States[0].SubStates[1].Texture", &onHighlight));
    _variant_t named;
    ASSERT_TRUE(editor->GetValue("States[0].SubStates[1].Texture", &named));
    EXPECT_TRUE(named == texture);

    const _variant_t place = [] {
        _variant_t number;
        number.vt = VT_INT;
        number.intVal = 40;
        return number;
    }();
    ASSERT_TRUE(editor->SetValue("Pos.X", &place));
    ASSERT_TRUE(editor->SetValue("Size.Y", &place));
    CVec2 position = {};
    CVec2 size = {};
    window->GetPlacement(&position, &size, nullptr);
    EXPECT_EQ((std::vector<float>{position.x, size.y}), (std::vector<float>{40, 40}));
    const _variant_t text = L"Paused!";
    ASSERT_TRUE(editor->SetValue("States[0].Text", &text));
    EXPECT_STREQ(window->GetStateText(0), L"Paused!");
}

// The sample's dialog, read from the main data storage by the started
// interface module, holds the static where the static alone would be and
// runs its script: told the dialog's element identifier, the script notes it
// in the player's profile, and it answers the dialog's own message that the
// game goes on (1000) by having the dialog hide its "Paused" static (7).
TEST_F(GameSystemsTest, TheSamplesDialogRunsItsScript) {
    const CTempFolder copy;
    const CModuleFolder folder;
    CRefPtr<IDataStorage> storage = StartOnTheSample(copy, folder);
    ASSERT_TRUE(storage);
    auto* profile = FindSingleton<IUserProfile>(pRegistry, SINGLETON_USER_PROFILE);
    ASSERT_NE(profile, nullptr);
    profile->SetVar("SampleDialogShown", 0);

    COwnerPtr<IUIDialog> dialog = CreateCommonObject<IUIDialog>(CLASS_ID_UI_DIALOG);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(ReadScreenFile(storage, "ui\\sample_dialog.xml", dialog));
    EXPECT_EQ(dialog->GetElementID(), 1);
    EXPECT_EQ(profile->GetVar("SampleDialogShown", -1), dialog->GetElementID());
    IUIElement* paused = dialog->GetChild(7);
    ASSERT_NE(paused, nullptr);
    EXPECT_EQ(GetKavioBinding().pSLS->GetFactory()->GetObjectTypeID(paused), CLASS_ID_UI_STATIC);
    ASSERT_TRUE(paused->IsVisible());
    // Placed over the screen, the static takes the place it has alone.
    const CTRect<float> screen = {0, 0, 640, 480};
    dialog->Reposition(&screen);
    CTRect<float> place = {};
    paused->GetPlacement(nullptr, nullptr, &place);
    EXPECT_EQ(place, (CTRect<float>{16, 56, 176, 88}));

    // A message the script does not answer goes on to the static, which
    // does not take it.
    SUIMessage other = {1001, 0, 0};
    EXPECT_EQ(dialog->ProcessMessage(&other), 0);
    EXPECT_TRUE(paused->IsVisible());
    SUIMessage resumed = {1000, 0, 0};
    EXPECT_EQ(dialog->ProcessMessage(&resumed), 1);
    EXPECT_FALSE(paused->IsVisible());
}

// Keeps the texts a window hands over, with their vertical offsets.
class CTextRecorder : public IUIVisitor {
public:
    void DrawRects(IGFXTexture*, int, const SDrawRect*, int) override {}
    void DrawText(IGFXText* text, const CTRect<float>*, int offset, DWORD, int) override {
        vTexts.push_back({text, offset});
    }
    void DrawLater(IUIElement*) override {}

    std::vector<std::pair<IGFXText*, int>> vTexts;
};

// A colour text scroll of the started interface module lays its entries out
// with the graphics module's formatted text in the sample's medium font: a
// long body wraps into as many lines as the layout gives, and the next entry
// starts that many line heights below it.
TEST_F(GameSystemsTest, AColourTextScrollWrapsItsBodyInTheSamplesFont) {
    const CTempFolder copy;
    const CModuleFolder folder;
    ASSERT_TRUE(StartOnTheSample(copy, folder));
    COwnerPtr<IUIColorTextScroll> scroll =
        CreateCommonObject<IUIColorTextScroll>(CLASS_ID_UI_COLOR_TEXT_SCROLL);
    ASSERT_TRUE(scroll);
    // Tall enough for both entries, so that the view stays at the top.
    const CVec2 size = {200, 1000};
    const CTRect<float> screen = {0, 0, 640, 1000};
    scroll->SetPlacement(nullptr, &size);
    scroll->Reposition(&screen);
    scroll->AddColorText(nullptr, L"The quick brown fox jumps over the lazy dog again and again and again",
                         0);
    scroll->AddColorText(L"Next", nullptr, 0);

    CTextRecorder visitor;
    scroll->Visit(&visitor);
    ASSERT_EQ(visitor.vTexts.size(), 2u);
    IGFXText* body = visitor.vTexts[0].first;
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(GetKavioBinding().pSLS->GetFactory()->GetObjectTypeID(body), CLASS_ID_GFX_TEXT);
    IGFXFont* medium =
        FindSingleton<IFontManager>(pRegistry, SINGLETON_FONT_MANAGER)->GetFont("fonts\\medium");
    ASSERT_NE(medium, nullptr);
    const int lines = body->GetLineCount();
    EXPECT_GT(lines, 1);
    EXPECT_EQ(body->GetLineHeight(), medium->GetLineSpacing());
    EXPECT_GT(body->GetLineHeight(), 0);
    EXPECT_EQ(visitor.vTexts[0].second, 0);
    EXPECT_EQ(visitor.vTexts[1].second, lines * body->GetLineHeight());
}

// The transceiver starts bound to the registry's services, and whatever
// transceiver is registered at the end is told that the game is done.
class CDoneTransceiver : public CNullTransceiver {
public:
    int nDone = 0;
    void Done() override { ++nDone; }
};

TEST_F(GameSystemsTest, TheTransceiverIsInitialisedAtStartAndDoneAtShutdown) {
    const CModuleFolder folder;
    FindSingleton<IGlobalVars>(pRegistry, SINGLETON_GLOBAL_VARS)->SetVar("MultiplayerGame", "1");
    ASSERT_TRUE(Start(folder));
    auto* transceiver = dynamic_cast<CSinglePlayerTransceiver*>(pRegistry->Get(SINGLETON_TRANSCEIVER));
    ASSERT_NE(transceiver, nullptr);
    // Init leaves no multiplayer game behind.
    EXPECT_EQ(Var("MultiplayerGame"), "<missing>");
    // Bound to the history: its order reaches the history's recording.
    const SUnitOrder order;
    transceiver->UnitCommand(&order);
    auto* history = dynamic_cast<CCommandsHistory*>(pRegistry->Get(SINGLETON_COMMANDS_HISTORY));
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->GetRecorded().size(), 1u);

    CRefPtr<CDoneTransceiver> done = new CDoneTransceiver;
    pRegistry->Register(SINGLETON_TRANSCEIVER, done);
    {
        const CDebugOutputCapture quiet;
        ShutdownGameSystems();
    }
    EXPECT_EQ(done->nDone, 1);
}

// A module that is not there stops start-up at the step that needs it: what
// came before stays published, nothing after is made.
TEST_F(GameSystemsTest, AMissingModuleStopsStartUpAtItsStep) {
    const struct {
        const char* omitted;
        int module;
        int firstMissing;
    } CASES[] = {
        {"image.dll", 0x10070001, 0x10070002},   {"input.dll", 0x10040001, 0x10040001},
        {"gfx.dll", 0x10030001, 0x10030001},     {"sfx.dll", 0x10090001, 0x10090001},
        {"anim.dll", 0x10020001, 0x10020002},    {"scene.dll", 0x10060001, 0x10060003},
        {"ailogic.dll", 0x100F0001, 0x100F0002},
    };
    const bool runningBefore = AreGameSystemsRunning();
    for (const auto& test : CASES) {
        const CModuleFolder folder(test.omitted);
        EXPECT_FALSE(Start(folder)) << test.omitted;
        EXPECT_EQ(AreGameSystemsRunning(), runningBefore) << test.omitted;
        std::vector<int> expected;
        for (int id : PUBLISHED) {
            if (id == test.firstMissing)
                break;
            expected.push_back(id);
        }
        EXPECT_EQ(Published(), expected) << test.omitted;
        char line[64];
        std::snprintf(line, sizeof line, "module 0x%.8x is not loaded", test.module);
        EXPECT_NE(sOutput.find(line), std::string::npos) << test.omitted << ": " << sOutput;
        TearDown();
        SetUp();
    }
}

TEST_F(GameSystemsTest, AGraphicsEngineThatDoesNotInitialiseStopsStartUp) {
    const CModuleFolder folder("gfx.dll", "FailingGFX.testdll");
    EXPECT_FALSE(Start(folder));
    EXPECT_EQ(Published(), (std::vector<int>{0x100101F4, 0x10070002, 0x10050002, 0x10040001}));
}

class CRecordingGFX : public CNullGFX {
public:
    void SetGamma(float brightness, float contrast, float gamma) override {
        vGammas.push_back({brightness, contrast, gamma});
    }
    bool SetGammaRamp(const D3DGAMMARAMP* ramp, bool /*calibrate*/) override {
        vTops.push_back(ramp->red[255]);
        return true;
    }
    std::vector<std::vector<float>> vGammas;
    std::vector<int> vTops;
};

class CRecordingCursor : public CNullCursor {
public:
    void Enable(bool enable) override { vEnabled.push_back(enable); }
    std::vector<bool> vEnabled;
};

class CRecordingMainLoop : public CTRefCount<IMainLoop> {
public:
    void SetNetValues(int /*a*/, int /*b*/) override {}
    const char* GetGameFolder() override { return ".\\"; }
    bool Step(bool /*active*/) override { return true; }
    void Command(int /*classId*/, const char* /*param*/) override {}
    void AddCommand(IInterfaceCommand* /*command*/) override {}
    void ClearInterfaces() override {}
    void SetInterface(IInterface* /*screen*/) override {}
    void PushInterface(IInterface* /*screen*/) override {}
    void PopInterface() override {}
    IInterface* GetTopInterface() override { return nullptr; }
    void Pause(bool pause, int reason) override { vPauses.push_back({pause ? 1 : 0, reason}); }
    bool IsUserPaused() override { return false; }
    void EnableMessageProcessing(bool /*enable*/) override {}
    void ClearResources(bool /*all*/) override {}
    void StoreScenarioTracker() override {}
    void RestoreScenarioTracker() override {}
    bool SerializeConfig(bool /*load*/, int /*reserved*/) override { return true; }
    int SerializeGame(IStructureSaver* /*saver*/, IProgressHook* /*progress*/) override { return 0; }

    std::vector<std::vector<int>> vPauses;
};

void SetOption(const char* name, const _variant_t& value) {
    FindSingleton<IOptionSystem>(SINGLETON_OPTION_SYSTEM)->SetValue(name, &value);
}

// Activation sets the options' gamma and resumes reason 1; deactivation sets
// the neutral ramp and pauses.
TEST_F(GameSystemsTest, GammaFollowsActivationWhileTheSystemsRun) {
    const CModuleFolder folder;
    ASSERT_TRUE(Start(folder));
    CRefPtr<CRecordingGFX> gfx = new CRecordingGFX;
    CRefPtr<CRecordingCursor> cursor = new CRecordingCursor;
    CRefPtr<CRecordingMainLoop> mainLoop = new CRecordingMainLoop;
    CRegistrySlot gfxSlot(pRegistry, SINGLETON_GFX);
    CRegistrySlot cursorSlot(pRegistry, SINGLETON_CURSOR);
    CRegistrySlot mainLoopSlot(pRegistry, SINGLETON_MAIN_LOOP);
    gfxSlot.Set(gfx);
    cursorSlot.Set(cursor);
    mainLoopSlot.Set(mainLoop);
    SetOption("GFX.Gamma.Brightness", _variant_t(100.0f));
    SetOption("GFX.Gamma.Contrast", _variant_t(25));
    SetOption("GFX.Gamma.Gamma", _variant_t(L"150"));
    gfx->vGammas.clear();
    gfx->vTops.clear();

    EXPECT_TRUE(ApplyGamma(true));
    EXPECT_TRUE(ApplyGamma(false));
    // Each option on its 0-100 scale, held to -1..1 and halved.
    EXPECT_EQ(gfx->vGammas, (std::vector<std::vector<float>>{{0.5f, -0.25f, 0.5f}, {0, 0, 0}}));
    EXPECT_EQ(gfx->vTops, (std::vector<int>{0xFF00, 0xFF00}));
    EXPECT_EQ(cursor->vEnabled, (std::vector<bool>{true, false}));
    EXPECT_EQ(mainLoop->vPauses, (std::vector<std::vector<int>>{{0, 1}, {1, 1}}));
}

}  // namespace
