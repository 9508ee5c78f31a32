// A container in a screen file and in a saved game, with its children.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/StringFormat.h"
#include "gfx/IGFXTexture.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/RunOnStack.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TestInChild.h"
#include "tests/support/TreeTestSupport.h"
#include "tests/ui/window/ContainerTestSupport.h"
#include "ui/IUIComboBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/window/ElementClasses.h"
#include "ui/window/WindowDepth.h"

namespace {

class MultipleWindowFormsTest : public CWindowFixture {
protected:
    MultipleWindowFormsTest() {
        AddUIModuleClasses();
        pFactory = GetKavioBinding().pSLS->GetFactory();
    }

    // A new container owned by the test.
    CTestContainer* Container() {
        auto* container = new CTestContainer;
        vHeld.emplace_back(container);
        return container;
    }
    // The container as the object of chunk 1 of a saved game.
    Bytes SavedObject(IUIElement* root) {
        return Save(
            [&](IStructureSaver* saver) {
                saver->StartChunk(1);
                saver->StoreObject(root);
                saver->FinishChunk();
            },
            pFactory);
    }
    CRefPtr<IRefCount> LoadedObject(const Bytes& bytes) {
        CRefPtr<IStructureSaver> reader = Open(bytes, pFactory);
        if (!reader->StartChunk(1))
            return nullptr;
        CRefPtr<IRefCount> loaded = reader->LoadObject();
        reader->FinishChunk();
        return loaded;
    }

    // The window saved and read back as a container, owned by the test;
    // null when it does not come back as one.
    CMultipleWindow* Reloaded(IUIElement* root) {
        CRefPtr<IRefCount> object = LoadedObject(SavedObject(root));
        IUIElement* loaded = AsUIElement(object);
        if (loaded != nullptr)
            vHeld.emplace_back(loaded);
        return dynamic_cast<CMultipleWindow*>(loaded);
    }

    std::vector<COwnerPtr<IUIElement>> vHeld;
};

TEST_F(MultipleWindowFormsTest, ChildrenAreMadeByTheirClassAndOnlyWindowsAreKept) {
    CTestContainer* dialog = Container();
    ReadTree(R"(<base ElementID="1" ModalFlag="1" Animation="1" MouseWheelMul="2.5" AnimTime="350">
        <Children>
          <item ClassTypeID="268439813" ElementID="2"/>
          <item type="268439811" ElementID="3"/>
          <item ClassTypeID="268439815" ElementID="4"><Children><item ClassTypeID="268439813" ElementID="5"/></Children></item>
          <item ClassTypeID="268439824" ElementID="6"/>
          <item ClassTypeID="268632069" ElementID="7"/>
          <item ClassTypeID="268439835" ElementID="8"/>
          <item ElementID="9"/>
        </Children>
        <MinPos x="-200" y="0"/><MaxPos x="0"/><Script>ui\dialog</Script></base>)",
             [&](IDataTree* tree) { dialog->SerializeTree(tree); });

    EXPECT_EQ(ChildOrder(*dialog), (std::vector<int>{2, 3, 4}))
        << "the unknown class, the texture, the text scroll's "
           "entry and the item without a class are left out";
    for (int i = 0; IUIElement* child = dialog->GetChildByIndex(i); ++i)
        EXPECT_EQ(child->GetParent(), static_cast<IUIContainer*>(dialog));
    EXPECT_EQ(GetCommonClassID(dialog->GetChild(3)), CLASS_ID_UI_BUTTON) << "from \"type\"";
    IUIElement* nested = dialog->GetChild(5);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetParent(), static_cast<IUIContainer*>(dynamic_cast<IUIDialog*>(dialog->GetChild(4))));
    EXPECT_TRUE(dialog->bModalFlag);
    EXPECT_TRUE(dialog->bAnimation);
    EXPECT_FLOAT_EQ(dialog->fMouseWheelMul, 2.5f);
    EXPECT_EQ(dialog->nAnimTime, 350u);
    EXPECT_FLOAT_EQ(dialog->oMinPos.x, -200);
    EXPECT_FLOAT_EQ(dialog->oMaxPos.x, 0);
    EXPECT_EQ(dialog->sScript, "ui\\dialog");

    const std::string written = WriteTree([&](IDataTree* tree) { dialog->SerializeTree(tree); });
    for (const char* expected : {R"(ClassTypeID="268439813")", R"(ClassTypeID="268439811")",
                                 R"(ClassTypeID="268439815")", "<Script>ui\\dialog</Script>"})
        EXPECT_NE(written.find(expected), std::string::npos) << expected << "\n" << written;
    CTestContainer* again = Container();
    ReadTree(written, [&](IDataTree* tree) { again->SerializeTree(tree); });
    EXPECT_EQ(ChildOrder(*again), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(GetCommonClassID(again->GetChild(3)), CLASS_ID_UI_BUTTON);
    EXPECT_EQ(GetCommonClassID(again->GetChild(5)), CLASS_ID_UI_STATIC);
}

TEST_F(MultipleWindowFormsTest, AbsentChildrenKeepTheListAndAnEmptyOneClearsIt) {
    CTestContainer* dialog = Container();
    dialog->AddChild(new CUIStaticBridge);
    ReadTree("<base/>", [&](IDataTree* tree) { dialog->SerializeTree(tree); });
    EXPECT_EQ(ChildOrder(*dialog).size(), 1u);
    ReadTree("<base><Children/></base>", [&](IDataTree* tree) { dialog->SerializeTree(tree); });
    EXPECT_TRUE(ChildOrder(*dialog).empty());
}

TEST_F(MultipleWindowFormsTest, ASavedTreeComesBackWithItsParents) {
    COwnerPtr<IUIElement> root = CreateCommonObject<IUIElement>(CLASS_ID_UI_DIALOG);
    auto* dialog = dynamic_cast<CExposedContainer*>(root.Get());
    ASSERT_EQ(dialog, nullptr) << "the module's dialog is no test container";
    auto* container = dynamic_cast<IUIContainer*>(root.Get());
    ASSERT_NE(container, nullptr);
    root->SetElementID(1);
    auto* label = CreateCommonObject<IUIElement>(CLASS_ID_UI_STATIC);
    label->SetElementID(2);
    auto* inner = CreateCommonObject<IUIContainer>(CLASS_ID_UI_DIALOG);
    inner->SetElementID(3);
    auto* button = CreateCommonObject<IUIElement>(CLASS_ID_UI_BUTTON);
    button->SetElementID(4);
    inner->AddChild(button);
    container->AddChild(inner);
    container->AddChild(label);
    container->SetModal(true);

    const Bytes saved = SavedObject(root);
    CRefPtr<IRefCount> object = LoadedObject(saved);
    auto* loaded = AsUIElement(object);
    ASSERT_NE(loaded, nullptr);
    COwnerPtr<IUIElement> owner = loaded;
    auto* loadedContainer = dynamic_cast<IUIContainer*>(loaded);
    ASSERT_NE(loadedContainer, nullptr);
    EXPECT_TRUE(loaded->IsModal());
    IUIElement* loadedLabel = loadedContainer->GetChild(2);
    IUIElement* loadedInner = loadedContainer->GetChild(3);
    IUIElement* loadedButton = loadedContainer->GetChild(4);
    ASSERT_NE(loadedLabel, nullptr);
    ASSERT_NE(loadedInner, nullptr);
    ASSERT_NE(loadedButton, nullptr);
    EXPECT_EQ(GetCommonClassID(loadedButton), CLASS_ID_UI_BUTTON);
    EXPECT_EQ(loadedLabel->GetParent(), loadedContainer);
    EXPECT_EQ(loadedButton->GetParent(), dynamic_cast<IUIContainer*>(loadedInner));
    EXPECT_EQ(SavedObject(loaded), saved) << "everything saved came back";
}

TEST_F(MultipleWindowFormsTest, TheScriptsNameIsASecondChunkOneAfterTheSettings) {
    CExposedContainer container;
    container.sScript = "ui\\menu";
    container.fMouseWheelMul = 3;
    container.nAnimTime = 120;
    const Bytes saved = Save(
        [&](IStructureSaver* saver) {
            saver->StartChunk(1);
            container.Serialize(saver);
            saver->FinishChunk();
        },
        pFactory);
    CRefPtr<IStructureSaver> reader = Open(saved, pFactory);
    ASSERT_TRUE(reader->StartChunk(1));
    EXPECT_EQ(reader->CountChunks(CMultipleWindow::CHUNK_CHILDREN), 2);
    CExposedContainer loaded;
    loaded.Serialize(reader);
    reader->FinishChunk();
    EXPECT_EQ(loaded.sScript, "ui\\menu");
    EXPECT_FLOAT_EQ(loaded.fMouseWheelMul, 3);
    EXPECT_EQ(loaded.nAnimTime, 120u);
}

// A damaged save may name any object as a child, or make a window its own
// ancestor; neither is taken.
TEST_F(MultipleWindowFormsTest, ASavedChildThatIsNoWindowIsLeftOut) {
    CRefPtr<IRefCount> texture = pFactory->CreateObject(CLASS_ID_TEXTURE);
    COwnerPtr<IUIElement> label = CreateCommonObject<IUIElement>(CLASS_ID_UI_STATIC);
    ASSERT_TRUE(texture);
    ASSERT_TRUE(label);
    label->SetElementID(2);
    const Bytes saved = Save(
        [&](IStructureSaver* saver) {
            saver->StartChunk(1);
            saver->StartChunk(CMultipleWindow::CHUNK_CHILDREN);
            for (IRefCount* child : {texture.Get(), static_cast<IRefCount*>(label.Get())}) {
                saver->StartChunk(CMultipleWindow::CHUNK_CHILD);
                saver->StoreObject(child);
                saver->FinishChunk();
            }
            saver->FinishChunk();
            saver->FinishChunk();
        },
        pFactory);
    CTestContainer* container = Container();
    CRefPtr<IStructureSaver> reader = Open(saved, pFactory);
    ASSERT_TRUE(reader->StartChunk(1));
    container->Serialize(reader);
    reader->FinishChunk();
    EXPECT_EQ(ChildOrder(*container), (std::vector<int>{2}));
}

TEST_F(MultipleWindowFormsTest, ASavedLoopOfWindowsComesBackWithoutTheLoop) {
    COwnerPtr<IUIContainer> outer = CreateCommonObject<IUIContainer>(CLASS_ID_UI_DIALOG);
    COwnerPtr<IUIContainer> inner = CreateCommonObject<IUIContainer>(CLASS_ID_UI_DIALOG);
    outer->SetElementID(1);
    inner->SetElementID(2);
    outer->AddChild(inner);
    inner->AddChild(outer);
    inner->AddChild(inner);
    CMultipleWindow* loaded = Reloaded(outer);
    // The loop is undone by hand so that the windows can go.
    outer->RemoveAllChildren();
    inner->RemoveAllChildren();
    ASSERT_NE(loaded, nullptr);
    // The saved game's windows are read in the order they were stored, so
    // the inner one, read last, drops its links back up.
    ASSERT_EQ(ChildOrder(*loaded), (std::vector<int>{2}));
    auto* loadedInner = dynamic_cast<CMultipleWindow*>(loaded->GetChildByIndex(0));
    ASSERT_NE(loadedInner, nullptr);
    EXPECT_TRUE(ChildOrder(*loadedInner).empty());
}

TEST_F(MultipleWindowFormsTest, ASavedWindowInSeveralListsIsKeptInTheFirstOnce) {
    COwnerPtr<IUIContainer> outer = CreateCommonObject<IUIContainer>(CLASS_ID_UI_DIALOG);
    COwnerPtr<IUIContainer> inner = CreateCommonObject<IUIContainer>(CLASS_ID_UI_DIALOG);
    COwnerPtr<IUIElement> label = CreateCommonObject<IUIElement>(CLASS_ID_UI_STATIC);
    inner->SetElementID(2);
    label->SetElementID(3);
    inner->AddChild(label);
    inner->AddChild(label);
    outer->AddChild(label);
    outer->AddChild(inner);

    CMultipleWindow* loaded = Reloaded(outer);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(ChildOrder(*loaded), (std::vector<int>{2, 3}));
    auto* loadedInner = dynamic_cast<CMultipleWindow*>(loaded->GetChildByIndex(0));
    ASSERT_NE(loadedInner, nullptr);
    EXPECT_TRUE(ChildOrder(*loadedInner).empty()) << "its window already has a parent";
}

// A saved game whose windows nest deeper than any screen needs comes back
// cut where it passes the limit, and says so, so that no walk down the tree
// runs out of stack; the windows cut off go with the tree.
TEST_F(MultipleWindowFormsTest, ASavedTreeDeeperThanTheLimitComesBackCutThere) {
    constexpr int SAVED_LEVELS = MAX_WINDOW_DEPTH + 10;
    std::vector<COwnerPtr<IUIContainer>> chain;
    for (int level = 0; level <= SAVED_LEVELS; ++level) {
        chain.emplace_back(CreateCommonObject<IUIContainer>(CLASS_ID_UI_DIALOG));
        chain.back()->SetElementID(level);
        if (level > 0)
            chain[static_cast<size_t>(level) - 1]->AddChild(chain.back());
    }
    const CDebugOutputCapture output;
    CMultipleWindow* loaded = Reloaded(chain.front());
    ASSERT_NE(loaded, nullptr);
    int deepest = 0;
    for (IUIElement* at = loaded->GetChildByIndex(0); at != nullptr; ++deepest) {
        EXPECT_EQ(at->GetElementID(), deepest + 1);
        auto* container = dynamic_cast<CMultipleWindow*>(at);
        at = container != nullptr ? container->GetChildByIndex(0) : nullptr;
    }
    EXPECT_EQ(deepest, MAX_WINDOW_DEPTH);
    EXPECT_NE(
        output.Text().find("Saved windows nest deeper than 256 levels - the deeper ones are left out\n"),
        std::string::npos)
        << output.Text();
}

// Each part cut off a saved tree holds the part cut below it, so a save
// nested far past the limit leaves as long a chain of parts, through
// children or through a combo box's items; the parts still go one after
// another, with no more stack than one part takes.
TEST_F(MultipleWindowFormsTest, ASavedTreeNestedFarPastTheLimitGoesWithoutAStackLevelForEachOfItsLevels) {
    constexpr int SAVED_LEVELS = 10 * MAX_WINDOW_DEPTH;
    // Room for one part's levels, not for the chain's.
    constexpr size_t STACK_BYTES = 4 * 1024 * 1024;
    struct SCase {
        const char* link;
        int classID;
        std::function<void(IUIContainer* above, IUIContainer* below)> nest;
    };
    const SCase cases[] = {
        {"children", CLASS_ID_UI_DIALOG,
         [](IUIContainer* above, IUIContainer* below) { above->AddChild(below); }},
        {"items", CLASS_ID_UI_COMBO_BOX,
         [](IUIContainer* above, IUIContainer* below) {
             auto* box = dynamic_cast<IUIComboBox*>(above);
             ASSERT_NE(box, nullptr);
             box->AddItem(below);
             box->RemoveChild(below);
         }},
    };
    for (const SCase& each : cases) {
        SCOPED_TRACE(each.link);
        std::vector<COwnerPtr<IUIContainer>> chain;
        for (int level = 0; level <= SAVED_LEVELS; ++level) {
            chain.emplace_back(CreateCommonObject<IUIContainer>(each.classID));
            ASSERT_TRUE(chain.back());
            if (level > 0)
                each.nest(chain[static_cast<size_t>(level) - 1], chain.back());
        }
        const Bytes saved = SavedObject(chain.front());
        chain.clear();
        const CDebugOutputCapture output;
        bool loaded = false;
        RunOnStackOf(STACK_BYTES, [&] {
            CRefPtr<IRefCount> object = LoadedObject(saved);
            // As in the game: the last owner going empties the tree, then
            // the last reference frees its root.
            loaded = COwnerPtr<IUIElement>(AsUIElement(object)) != nullptr;
        });
        EXPECT_TRUE(loaded);
    }
}

}  // namespace

namespace {

// How often `line` stands in `text`.
int Occurrences(const std::string& text, const std::string& line) {
    int count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
        ++count;
    return count;
}

// A container or a combo box at the limit's depth reads a list naming one
// loaded window more often than its count holds owners of one holder: each
// naming would cut it. The window is cut once, held once, and the read says
// so once; the window stays whole under another owner when the reader lets
// its cut windows go on reading anew, and goes once that owner does.
TEST_F(MultipleWindowFormsTest, AWindowCutForDepthNamedManyTimesIsHeldOnceAndLetGoOnReadingAnew) {
    constexpr int NAMINGS = 4097;
    struct SCase {
        const char* name;
        int readerClass;
        uint8_t listChunk;
        uint8_t entryChunk;
    };
    const SCase cases[] = {
        {"children", CLASS_ID_UI_DIALOG, CMultipleWindow::CHUNK_CHILDREN, CMultipleWindow::CHUNK_CHILD},
        {"combo items", CLASS_ID_UI_COMBO_BOX, CUIComboBox::CHUNK_ITEMS, CUIComboBox::CHUNK_ITEM},
    };
    for (const SCase& each : cases) {
        SCOPED_TRACE(each.name);
        std::vector<COwnerPtr<IUIContainer>> chain;
        for (int level = 0; level < MAX_WINDOW_DEPTH; ++level) {
            chain.emplace_back(CreateCommonObject<IUIContainer>(CLASS_ID_UI_DIALOG));
            if (level > 0)
                chain[static_cast<size_t>(level) - 1]->AddChild(chain.back());
        }
        COwnerPtr<IUIContainer> reader = CreateCommonObject<IUIContainer>(each.readerClass);
        ASSERT_TRUE(reader);
        chain.back()->AddChild(reader);
        const COwnerPtr<IUIContainer> window = CreateCommonObject<IUIContainer>(CLASS_ID_UI_DIALOG);
        const COwnerPtr<IUIElement> inner = CreateCommonObject<IUIElement>(CLASS_ID_UI_STATIC);
        inner->SetElementID(7);
        window->AddChild(inner);
        // The window as chunk 1's object when named, and the reader's list
        // in chunk 2.
        const auto saved = [&](int namings) {
            return Save(
                [&](IStructureSaver* saver) {
                    if (namings > 0) {
                        saver->StartChunk(1);
                        saver->StoreObject(window);
                        saver->FinishChunk();
                    }
                    saver->StartChunk(2);
                    saver->StartChunk(each.listChunk);
                    for (int i = 0; i < namings; ++i)
                        StoreInChunk(saver, each.entryChunk, window);
                    saver->FinishChunk();
                    saver->FinishChunk();
                },
                pFactory);
        };
        const auto readList = [&](CRefPtr<IStructureSaver> in) {
            ASSERT_TRUE(in->StartChunk(2));
            reader->Serialize(in);
            in->FinishChunk();
        };
        const CDebugOutputCapture output;
        COwnerPtr<IUIElement> held;
        {
            CRefPtr<IStructureSaver> in = Open(saved(NAMINGS), pFactory);
            ASSERT_TRUE(in->StartChunk(1));
            held = AsUIElement(in->LoadObject());
            in->FinishChunk();
            ASSERT_TRUE(held);
            readList(in);
        }
        EXPECT_EQ(Occurrences(output.Text(),
                              "Saved windows nest deeper than 256 levels - the deeper ones are left out\n"),
                  1);
        EXPECT_EQ(held->GetParent(), nullptr);
        readList(Open(saved(0), pFactory));
        const CRefPtr<IUIElement> watched = held.Get();
        auto* loaded = dynamic_cast<IUIContainer*>(held.Get());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(held->IsValid(), 1) << "emptied while the test owns it";
        EXPECT_NE(loaded->GetChild(7), nullptr) << "its child is gone";
        held.Reset();
        EXPECT_EQ(watched->IsValid(), 0) << "still held by the reader";
        chain.back()->RemoveChild(reader);
    }
}

// Many containers below one window each name that window as a child, one of
// them many times: each naming is refused, as the window holds the reader,
// in steps up from the reader rather than over the window's whole tree, so
// the read takes time in step with the namings. It used to grow with the
// square of them and took minutes.
TEST_F(MultipleWindowFormsTest, AnAncestorNamedAsAChildByEachOfManyContainersIsRefusedInStepsUp) {
    // Fewer than a window's count holds references of one kind: each child
    // holds its parent.
    constexpr int CONTAINERS = 3000;
    constexpr int NAMINGS = 10 * CONTAINERS;
    const COwnerPtr<IUIContainer> root = CreateCommonObject<IUIContainer>(CLASS_ID_UI_DIALOG);
    for (int i = 0; i < CONTAINERS; ++i) {
        const COwnerPtr<IUIContainer> child = CreateCommonObject<IUIContainer>(CLASS_ID_UI_DIALOG);
        child->SetElementID(i);
        root->AddChild(child);
    }
    const Bytes saved = Save(
        [&](IStructureSaver* saver) {
            saver->StartChunk(1);
            saver->StoreObject(root);
            saver->FinishChunk();
            for (const int namings : {NAMINGS, 1}) {
                saver->StartChunk(2);
                saver->StartChunk(CMultipleWindow::CHUNK_CHILDREN);
                for (int i = 0; i < namings; ++i)
                    StoreInChunk(saver, CMultipleWindow::CHUNK_CHILD, root);
                saver->FinishChunk();
                saver->FinishChunk();
            }
        },
        pFactory);
    RunTestPartInChild(
        [&] {
            CRefPtr<IStructureSaver> in = Open(saved, pFactory);
            ASSERT_TRUE(in->StartChunk(1));
            const COwnerPtr<IUIElement> loaded = AsUIElement(in->LoadObject());
            in->FinishChunk();
            auto* loadedRoot = dynamic_cast<CMultipleWindow*>(loaded.Get());
            ASSERT_NE(loadedRoot, nullptr);
            for (int i = 0; i < CONTAINERS; ++i) {
                auto* container = dynamic_cast<CMultipleWindow*>(loadedRoot->GetChildByIndex(i));
                ASSERT_NE(container, nullptr);
                // The first container reads the chunk naming the root many
                // times, the others the next one, naming it once.
                in->SetChunkCounter(i == 0 ? 1 : 2);
                ASSERT_TRUE(in->StartChunk(2));
                container->Serialize(in);
                in->FinishChunk();
                ASSERT_EQ(container->GetChildByIndex(0), nullptr);
            }
            EXPECT_EQ(loaded->GetParent(), nullptr);
        },
        std::chrono::seconds(120));
}

// Each child holds a reference to its parent, so a file listing more
// children than the parent's count word can hold (short of what the program
// keeps free) comes back without the last ones, and says so.
TEST_F(MultipleWindowFormsTest, ChildrenPastWhatTheParentCanCountAreLeftOutOfEitherForm) {
    constexpr int READABLE = static_cast<int>(REF_FIELD_MAX - REF_KEPT_FREE);
    const std::function<void(IUIElement*, int)> forms[] = {
        [](IUIElement* container, int children) {
            std::string text = "<base><Children>";
            for (int i = 0; i < children; ++i)
                text += R"(<item ClassTypeID="268439813"/>)";
            text += "</Children></base>";
            ReadTree(text, [&](IDataTree* tree) { container->SerializeTree(tree); });
        },
        [this](IUIElement* container, int children) {
            // Listed without links to the writer, which could not count them.
            CExposedContainer writer;
            for (int i = 0; i < children; ++i)
                writer.vChildren.emplace_back(CreateCommonObject<IUIElement>(CLASS_ID_UI_STATIC));
            const Bytes saved = Save(
                [&](IStructureSaver* saver) {
                    saver->StartChunk(1);
                    writer.Serialize(saver);
                    saver->FinishChunk();
                },
                pFactory);
            CRefPtr<IStructureSaver> reader = Open(saved, pFactory);
            ASSERT_TRUE(reader->StartChunk(1));
            container->Serialize(reader);
            reader->FinishChunk();
        },
    };
    const char* const formNames[] = {"screen file", "saved game"};
    for (size_t form = 0; form < std::size(forms); ++form) {
        for (const int children : {READABLE, READABLE + 1, static_cast<int>(REF_FIELD_MAX) + 1}) {
            SCOPED_TRACE(testing::Message() << formNames[form] << ", " << children << " children");
            const CDebugOutputCapture output;
            const COwnerPtr<IUIElement> container = CreateCommonObject<IUIElement>(CLASS_ID_UI_DIALOG);
            ASSERT_NE(container, nullptr);
            forms[form](container, children);
            const int kept = std::min(children, READABLE);
            EXPECT_EQ(ChildOrder(dynamic_cast<CMultipleWindow&>(*container)).size(),
                      static_cast<size_t>(kept));
            EXPECT_EQ(
                ReferencesOfKind(dynamic_cast<CRefCountWord&>(*container).GetRefCountWord(), REF_ORDINARY),
                static_cast<uint32_t>(kept));
            // A copy links its children to itself, not through the original.
            const COwnerPtr<IUIElement> copy = container->Duplicate();
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(ChildOrder(dynamic_cast<CMultipleWindow&>(*copy)).size(), static_cast<size_t>(kept));
            const std::string said =
                FormatString("A window lists more children than it can hold - the last %d are left out\n",
                             children - kept);
            EXPECT_EQ(output.Text().find(said) != std::string::npos, children > kept) << output.Text();
        }
    }
}

}  // namespace
