// The editor's properties of a window, its states and their appearances,
// read and set by path through the manipulators the records make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TreeTestSupport.h"
#include "tests/ui/window/ExposedWindow.h"
#include "tests/ui/window/WindowTestSupport.h"
#include "ui/manipulators/PropertyValues.h"
#include "ui/manipulators/UIWindowManipulator.h"
#include "ui/manipulators/UIWindowSubStateManipulator.h"
#include "ui/manipulators/WindowStateManipulator.h"

namespace {

// What the editor puts before every file name it hands over.
const std::wstring PREFIX = L"c:\\q4\\data\\";

// Two states; the first state's normal appearance is textured 128 x 64, its
// highlighted one has no texture, its pushed one a texture and no rectangle.
constexpr const char* WINDOW_XML = R"(<base ElementID="3" VisibleFlag="1">
    <WindowPos x="16" y="56"/><WindowSize x="160" y="32"/><HighSound>sounds\high.wav</HighSound>
    <States>
      <item>
        <AppearanceNormal><Texture>ui\window</Texture><Maps x1="8" y1="4" x2="40" y2="20"/></AppearanceNormal>
        <AppearanceHighlighted><SubRects><item><rect x1="2" y1="3" x2="50" y2="30"/></item>
          </SubRects></AppearanceHighlighted>
        <AppearancePushed><Texture>ui\window</Texture></AppearancePushed>
        <PushSound>sounds\push.wav</PushSound><ClickSound>sounds\click.wav</ClickSound>
        <TextKey>greeting</TextKey>
      </item>
      <item><AppearanceNormal><Maps x1="0" y1="0" x2="16" y2="16"/></AppearanceNormal></item>
    </States></base>)";

// Checks that dotted, indexed paths such as States[0].SubStates[1].Pos.X read and write the window
// record, its states and their appearances. The fixture builds one window from WINDOW_XML; a test
// then goes through Set and Get on a manipulator, or through a class table for a property's
// description, and compares the answers with expected values or the record's own fields. A refused
// read has to leave its variant empty, and a refused write has to leave the record as it was. The
// last tests cover lifetime: manipulators may outlive their record, and states may be added after
// theirs were made.
_variant_t IntValue(int number) {
    _variant_t value;
    PutIntValue(value, number);
    return value;
}

// Puts the eleven characters of PREFIX in front, as the file setters expect: a sound given as
// c:\q4\data\p.wav is stored as p.wav.
_variant_t FileValue(const std::wstring& name) { return _variant_t((PREFIX + name).c_str()); }

bool Set(IManipulator* manipulator, const char* path, const _variant_t& value) {
    return manipulator->SetValue(path, &value);
}

// The value at the path; VT_EMPTY when the manipulator gives none.
_variant_t Get(IManipulator* manipulator, const char* path) {
    // Starts as VT_EMPTY and must stay so when GetValue fails, so callers can recognise a failed
    // read by comparing with _variant_t(). An empty string is a successful read.
    _variant_t value;
    if (!manipulator->GetValue(path, &value)) {
        EXPECT_EQ(value.vt, VT_EMPTY) << path;
    }
    return value;
}

// Loads a fresh window for each test, so a changed record does not carry over. The string for the
// key greeting is added before the tree is read, so that it exists while the first state loads.
class CWindowManipulatorsTest : public CWindowFixture {
protected:
    CWindowManipulatorsTest() {
        oManagers.pTexts->AddString("greeting", L"Hello");
        ReadTree(WINDOW_XML, [&](IDataTree* tree) { oWindow.SerializeTree(tree); });
    }

    IManipulator* Window() { return oWindow.GetManipulator(); }
    // Appearances follow the XML order: 0 is normal, 1 highlighted, 2 pushed. Neither index is
    // checked here.
    CUIWindowSubState& Look(int state, int appearance) {
        return oWindow.vStates[static_cast<size_t>(state)].subStates[static_cast<size_t>(appearance)];
    }
    // The nested manipulator a property hands out, null included, read
    // through the class's own record.
    static IManipulator* Nested(CManipulator* manipulator, const char* name, int index) {
        // Asks the property directly instead of by path: for an element out of range the property
        // succeeds and hands back null, while a path through that element just fails.
        const SPropertyClass* table = manipulator->GetClassTable();
        _variant_t value;
        EXPECT_TRUE(table->properties.at(name)->Get(manipulator, &value, index));
        EXPECT_EQ(value.vt, VT_BYREF);
        auto* nested = static_cast<IManipulator*>(value.byref);
        // The pointer is copied out by now; marking the variant empty keeps its destructor from
        // handling a bare by-reference type.
        value.vt = VT_EMPTY;
        return nested;
    }

    CExposedWindow oWindow;
};

// Repeated calls must return one object, the one kept in pManipulator, and must not leave
// references behind: after several calls the count word still shows just the owning one.
TEST_F(CWindowManipulatorsTest, RecordsMakeTheirManipulatorOnceAndHoldIt) {
    IManipulator* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Window(), window);
    EXPECT_EQ(oWindow.pManipulator.Get(), window);
    EXPECT_NE(dynamic_cast<CUIWindowManipulator*>(window), nullptr);
    CWindowState& state = oWindow.vStates[0];
    EXPECT_EQ(state.GetManipulator(), state.GetManipulator());
    EXPECT_NE(dynamic_cast<CWindowStateManipulator*>(state.GetManipulator()), nullptr);
    EXPECT_NE(dynamic_cast<CUIWindowSubStateManipulator*>(Look(0, 1).GetManipulator()), nullptr);
    // The record holds its own manipulator by an owning reference only.
    EXPECT_EQ(dynamic_cast<CManipulator*>(window)->GetRefCountWord(), static_cast<uint32_t>(REF_OWNING));
}

// The rows share one window and run from top to bottom, so each before value must still hold after
// the rows above it. Reading a texture does not echo the text that was set: ui\tiles goes in and
// tiles comes out.
TEST_F(CWindowManipulatorsTest, EveryPropertyIsSetAndReadBack) {
    const struct {
        const char* path;
        _variant_t value;
        _variant_t before;
        _variant_t after;
    } cases[] = {
        {"Pos.X", IntValue(-7), IntValue(16), IntValue(-7)},
        {"Pos.Y", IntValue(300), IntValue(56), IntValue(300)},
        {"Size.X", IntValue(90), IntValue(160), IntValue(90)},
        {"Size.Y", _variant_t(12), IntValue(32), IntValue(12)},
        {"Window ID", IntValue(44), IntValue(3), IntValue(44)},
        {"Visible status", IntValue(0), IntValue(1), IntValue(0)},
        {"High sound", FileValue(L"sounds\\other.wav"), L"sounds\\high.wav", L"sounds\\other.wav"},
        {"States[0].Push sound", FileValue(L"p.wav"), L"sounds\\push.wav", L"p.wav"},
        {"States[0].Click sound", FileValue(L"c.wav"), L"sounds\\click.wav", L"c.wav"},
        {"States[1].Click sound", FileValue(L"c.wav"), L"", L"c.wav"},
        {"States[0].Text", L"Bye", L"Hello", L"Bye"},
        // In texels of the 128 x 64 texture.
        {"States[0].SubStates[0].Pos.X", IntValue(100), IntValue(8), IntValue(100)},
        {"States[0].SubStates[0].Pos.Y", IntValue(33), IntValue(4), IntValue(33)},
        {"States[0].SubStates[0].Size.X", IntValue(5), IntValue(40), IntValue(5)},
        {"States[0].SubStates[0].Size.Y", IntValue(63), IntValue(20), IntValue(63)},
        {"States[0].SubStates[0].Texture", FileValue(L"ui\\tiles"), L"textures\\ui\\window.dds", L"tiles"},
        // In texels of 256 x 256 without a texture.
        {"States[0].SubStates[1].Pos.X", IntValue(10), IntValue(0), IntValue(10)},
        {"States[0].SubStates[1].Size.Y", IntValue(200), IntValue(256), IntValue(200)},
        {"States[0].SubStates[1].Texture", FileValue(L"ui\\window"), L"", L"textures\\ui\\window.dds"},
        {"States[1].SubStates[0].Pos.X", IntValue(255), IntValue(0), IntValue(255)},
    };
    IManipulator* window = Window();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(Get(window, c.path) == c.before);
        EXPECT_TRUE(window->SetValue(c.path, &c.value));
        EXPECT_TRUE(Get(window, c.path) == c.after);
    }
    // Looks at the record itself, since reading back would also succeed if the manipulator merely
    // remembered the value.
    EXPECT_EQ(oWindow.nVisibleFlag, 0);
}

TEST_F(CWindowManipulatorsTest, DescriptionsGiveEachPropertysKindAndHint) {
    const struct {
        const char* path;
        int kind;
        int hint;
    } cases[] = {
        {"Pos.X", PROPERTY_VALUE, 0},     {"Pos.Y", PROPERTY_VALUE, 0},
        {"Size.X", PROPERTY_VALUE, 0},    {"Size.Y", PROPERTY_VALUE, 0},
        {"Window ID", PROPERTY_VALUE, 0}, {"Visible status", PROPERTY_VALUE, 0},
        {"States", PROPERTY_ARRAY, 2},    {"High sound", PROPERTY_VALUE, 2},
    };
    auto* window = dynamic_cast<CManipulator*>(Window());
    const SPropertyClass* table = window->GetClassTable();
    std::vector<std::string> names;
    for (const auto& c : cases) {
        // Collects the expected order too, so the rows above have to stay in the order in which
        // the window class registers its properties.
        names.emplace_back(c.path);
        const SBaseProperty* property = table->properties.at(c.path);
        EXPECT_EQ(property->kind, c.kind) << c.path;
        EXPECT_EQ(property->displayKind, c.hint) << c.path;
        EXPECT_EQ(property->type, 0) << c.path;
        EXPECT_TRUE(property->values.empty()) << c.path;
    }
    EXPECT_EQ(table->names, names) << "in the order of registration";

    const struct {
        const char* path;
        int hint;
    } nested[] = {
        {"States[0].Push sound", 2},
        {"States[1].Click sound", 2},
        {"States[0].Text", 4},
        {"States[0].SubStates[2].Pos.X", 0},
        {"States[0].SubStates[0].Size.Y", 0},
        {"States[1].SubStates[1].Texture", 2},
    };
    // SubStates[2] has no rectangle, so its Pos.X cannot be read, yet it is described: a
    // description depends on the class and not on the record's data.
    for (const auto& c : nested) {
        const SPropertyDesc* description = window->GetPropertyDesc(c.path);
        ASSERT_NE(description, nullptr) << c.path;
        EXPECT_EQ(description->displayKind, c.hint) << c.path;
        EXPECT_EQ(description->type, 0) << c.path;
    }
    const SPropertyClass* state =
        dynamic_cast<CManipulator*>(oWindow.vStates[0].GetManipulator())->GetClassTable();
    EXPECT_EQ(state->names, (std::vector<std::string>{"SubStates", "Push sound", "Click sound", "Text"}));
    EXPECT_EQ(state->properties.at("SubStates")->kind, PROPERTY_ARRAY);
    const SPropertyClass* look = dynamic_cast<CManipulator*>(Look(0, 0).GetManipulator())->GetClassTable();
    EXPECT_EQ(look->names, (std::vector<std::string>{"Pos.X", "Pos.Y", "Size.X", "Size.Y", "Texture"}));
}

// The right and bottom edges take the window's size as it is, without scaling. The highlighted
// rectangle ends at x2 = 50 in a window 160 wide; at width 200 its x2 becomes 200, where scaling
// would give 62.5.
TEST_F(CWindowManipulatorsTest, ANewSizeReachesTheEdgeOfEveryRectangle) {
    IManipulator* window = Window();
    EXPECT_TRUE(Set(window, "Size.X", IntValue(200)));
    EXPECT_FLOAT_EQ(oWindow.oWindowSize.x, 200);
    EXPECT_TRUE(Set(window, "Size.Y", IntValue(70)));
    for (const CWindowState& state : oWindow.vStates) {
        for (const CUIWindowSubState& look : state.subStates) {
            for (const SUISubRect& rect : look.subRects) {
                EXPECT_FLOAT_EQ(rect.x2, 200);
                EXPECT_FLOAT_EQ(rect.y2, 70);
            }
        }
    }
    EXPECT_FLOAT_EQ(Look(0, 1).subRects[0].x1, 2) << "the left edge stays";
    EXPECT_FLOAT_EQ(Look(0, 1).subRects[0].y1, 3);
}

TEST_F(CWindowManipulatorsTest, TexelPositionsMoveTheRectangleAndKeepItsWidth) {
    IManipulator* window = Window();
    // A copy, since the write below changes the rectangle in place.
    const SUISubRect before = Look(0, 1).subRects[0];
    EXPECT_TRUE(Set(window, "States[0].SubStates[1].Pos.X", IntValue(10)));
    const SUISubRect& rect = Look(0, 1).subRects[0];
    // Positions are stored as fractions of the texture, aimed at the middle of the texel: 10
    // becomes 10.5 / 256, and multiplying back gives 10.5, whose whole part is 10. The right edge
    // u2 must move along, or setting a position would change the size.
    EXPECT_FLOAT_EQ(rect.u1, 10.5f / 256);
    EXPECT_FLOAT_EQ(rect.u2 - rect.u1, before.u2 - before.u1);
    EXPECT_TRUE(Get(window, "States[0].SubStates[1].Pos.X") == IntValue(10));

    EXPECT_TRUE(Set(window, "States[0].SubStates[0].Size.X", IntValue(20)));
    // A size carries the same half texel, measured from u1: 20 becomes 20.5 / 128 = 0.16015625.
    EXPECT_FLOAT_EQ(Look(0, 0).subRects[0].u2, Look(0, 0).subRects[0].u1 + 20.5f / 128);

    // Texture sizes whose texels are not exact in binary read back too.
    CFakeTexture* odd = AddTexture("ui\\odd", "odd.dds", 100, 37);
    Look(0, 0).texture = odd;
    // The range leaves the texture on both sides, so positions may be neither clamped nor wrapped:
    // 119 lies past both 100 and 37. Negative values also test the rounding: with the half added,
    // -3 is -2.5, which rounds down to -3 but would be cut to -2.
    for (int texel = -3; texel < 120; ++texel) {
        for (const char* path : {"States[0].SubStates[0].Pos.X", "States[0].SubStates[0].Pos.Y"}) {
            ASSERT_TRUE(Set(window, path, IntValue(texel))) << path;
            ASSERT_TRUE(Get(window, path) == IntValue(texel)) << path << " " << texel;
        }
    }
    for (int texels = 0; texels < 120; ++texels) {
        for (const char* path : {"States[0].SubStates[0].Size.X", "States[0].SubStates[0].Size.Y"}) {
            ASSERT_TRUE(Set(window, path, IntValue(texels))) << path;
            ASSERT_TRUE(Get(window, path) == IntValue(texels)) << path << " " << texels;
        }
    }
}

TEST_F(CWindowManipulatorsTest, FileNamesLoseTheEditorsPrefixUnread) {
    IManipulator* window = Window();
    EXPECT_TRUE(Set(window, "States[0].Push sound", FileValue(L"sounds\\click.wav")));
    EXPECT_EQ(oWindow.vStates[0].PushSound, "sounds\\click.wav");
    // Any first eleven characters go.
    EXPECT_TRUE(Set(window, "High sound", _variant_t(L"d:\\game\\xx\\a.wav")));
    EXPECT_EQ(oWindow.sHighSound, "a.wav");
    // Exactly eleven characters are enough: nothing remains, and the sound is set to an empty
    // name.
    EXPECT_TRUE(Set(window, "States[0].Click sound", _variant_t(PREFIX.c_str())));
    EXPECT_EQ(oWindow.vStates[0].ClickSound, "");

    // Shorter texts are refused, the empty one included.
    for (const wchar_t* text : {L"", L"c:\\q4\\data"}) {
        EXPECT_FALSE(Set(window, "High sound", _variant_t(text)));
        EXPECT_FALSE(Set(window, "States[0].Push sound", _variant_t(text)));
        EXPECT_FALSE(Set(window, "States[0].SubStates[0].Texture", _variant_t(text)));
    }
    EXPECT_EQ(oWindow.sHighSound, "a.wav");
    EXPECT_EQ(oWindow.vStates[0].PushSound, "sounds\\click.wav");
    EXPECT_EQ(Look(0, 0).texture.Get(), Texture("ui\\window"));
}

TEST_F(CWindowManipulatorsTest, ATextureIsLookedUpAndTheOldOneReleased) {
    IManipulator* window = Window();
    IGFXTexture* old = Texture("ui\\window");
    // The count is compared with its earlier value because others hold this texture too, the
    // pushed appearance among them. Replacing it must give back exactly one reference: none would
    // leak the texture, and two would take away another holder's.
    const uint32_t held = dynamic_cast<CFakeTexture*>(old)->GetRefCountWord();
    EXPECT_TRUE(Set(window, "States[0].SubStates[0].Texture", FileValue(L"ui\\tiles")));
    EXPECT_EQ(Look(0, 0).texture.Get(), Texture("ui\\tiles"));
    EXPECT_EQ(dynamic_cast<CFakeTexture*>(old)->GetRefCountWord(), held - 1);

    // A name the manager cannot load leaves the texture.
    EXPECT_FALSE(Set(window, "States[0].SubStates[0].Texture", FileValue(L"ui\\missing")));
    EXPECT_EQ(Look(0, 0).texture.Get(), Texture("ui\\tiles"));
}

// Types are matched without conversion: a text of digits, the double 2.0 and the short 0 are
// refused for integers, although each could be converted without loss. An empty variant does not
// clear a sound either.
TEST_F(CWindowManipulatorsTest, ValuesOfTheWrongTypeAreRefused) {
    IManipulator* window = Window();
    const struct {
        const char* path;
        _variant_t value;
    } cases[] = {
        {"Pos.X", L"12"},
        {"Window ID", 2.0},
        {"Visible status", short{0}},
        {"States[0].SubStates[0].Pos.X", L"10"},
        {"States[0].SubStates[0].Texture", IntValue(3)},
        {"High sound", IntValue(3)},
        {"States[0].Push sound", _variant_t()},
        {"States[0].Text", IntValue(1)},
    };
    for (const auto& c : cases) {
        const _variant_t before = Get(window, c.path);
        EXPECT_FALSE(window->SetValue(c.path, &c.value)) << c.path;
        EXPECT_TRUE(Get(window, c.path) == before) << c.path;
    }
}

TEST_F(CWindowManipulatorsTest, PathsOutsideTheRecordsFindNothing) {
    IManipulator* window = Window();
    // The dot in Pos.X belongs to the registered name and is no step into a nested object, so Pos
    // alone finds nothing. States holds 0 and 1, and SubStates offers 0 to 2.
    for (const char* path : {"States[5].Push sound", "States[-1].Text", "States[0].SubStates[3].Pos.X",
                             "Colour", "Pos", "Pos.Z", "States[0].Volume", "States[0].SubStates[0].Mask"}) {
        EXPECT_TRUE(Get(window, path) == _variant_t()) << path;
        EXPECT_FALSE(Set(window, path, IntValue(1))) << path;
    }
    // Out of range elements are a nested value holding null.
    EXPECT_EQ(Nested(dynamic_cast<CManipulator*>(window), "States", 5), nullptr);
    EXPECT_EQ(Nested(dynamic_cast<CManipulator*>(window), "States", 1), oWindow.vStates[1].GetManipulator());
    auto* state = dynamic_cast<CManipulator*>(oWindow.vStates[0].GetManipulator());
    EXPECT_EQ(Nested(state, "SubStates", 3), nullptr) << "the disabled appearance is not the editor's";
    EXPECT_EQ(Nested(state, "SubStates", 2), Look(0, 2).GetManipulator());
    // Arrays cannot be set.
    const _variant_t zero = IntValue(0);
    EXPECT_FALSE(state->GetClassTable()->properties.at("SubStates")->Set(state, &zero));
}

TEST_F(CWindowManipulatorsTest, RecordsLackingWhatAPropertyNeedsAnswerFalse) {
    IManipulator* window = Window();
    // The pushed appearance has no rectangle.
    for (const char* path : {"States[0].SubStates[2].Pos.X", "States[0].SubStates[2].Size.Y"}) {
        EXPECT_TRUE(Get(window, path) == _variant_t()) << path;
        EXPECT_FALSE(Set(window, path, IntValue(1))) << path;
    }
    // A texture without texels has no texel positions.
    Look(0, 0).texture = Texture("ui\\empty");
    // Sizes are stored as fractions of the texture, such as 20.5 / 128, so a texture of no width
    // leaves nothing to divide by. Reading and writing both have to answer false.
    EXPECT_TRUE(Get(window, "States[0].SubStates[0].Pos.X") == _variant_t());
    EXPECT_FALSE(Set(window, "States[0].SubStates[0].Size.X", IntValue(1)));
    // A state whose text was never built has no text.
    oWindow.vStates[1].text = nullptr;
    EXPECT_TRUE(Get(window, "States[1].Text") == _variant_t());
    EXPECT_FALSE(Set(window, "States[1].Text", _variant_t(L"x")));
}

// The two references keep the manipulators alive after doomed is destroyed at the end of the
// block. They must be detached from the record by then, or they would read and write freed memory.
TEST_F(CWindowManipulatorsTest, AManipulatorOutlivingItsRecordIsEmpty) {
    CRefPtr<IManipulator> look;
    CRefPtr<IManipulator> window;
    {
        CExposedWindow doomed;
        ReadTree(WINDOW_XML, [&](IDataTree* tree) { doomed.SerializeTree(tree); });
        window = doomed.GetManipulator();
        look = doomed.vStates[0].subStates[0].GetManipulator();
        EXPECT_TRUE(window->IsValid());
    }
    for (IManipulator* manipulator : {window.Get(), look.Get()}) {
        EXPECT_FALSE(manipulator->IsValid());
        EXPECT_TRUE(Get(manipulator, "Pos.X") == _variant_t());
        EXPECT_FALSE(Set(manipulator, "Pos.X", IntValue(1)));
    }
    EXPECT_FALSE(Set(window, "States[0].Text", _variant_t(L"x")));

    // A state dropped from its window empties its manipulator too.
    CRefPtr<IManipulator> second = Nested(dynamic_cast<CManipulator*>(Window()), "States", 1);
    // Destroys the second state while the window lives on, so detaching has to happen for each
    // record and not just with the window.
    oWindow.vStates.resize(1);
    EXPECT_FALSE(second->IsValid());
    EXPECT_FALSE(Set(second, "Push sound", FileValue(L"x.wav")));
}

// Both pointers are taken before the growth and used after it. If adding states moves the existing
// ones in memory, their manipulators have to follow, or late.wav would be written to the old
// place.
TEST_F(CWindowManipulatorsTest, StatesAddedLaterLeaveEarlierManipulatorsValid) {
    IManipulator* state = oWindow.vStates[0].GetManipulator();
    IManipulator* look = Look(0, 0).GetManipulator();
    for (int i = 0; i < 200; ++i)
        oWindow.vStates.emplace_back();
    EXPECT_TRUE(Set(state, "Push sound", FileValue(L"late.wav")));
    EXPECT_EQ(oWindow.vStates[0].PushSound, "late.wav");
    EXPECT_TRUE(Set(look, "Pos.Y", IntValue(9)));
    EXPECT_TRUE(Get(Window(), "States[0].SubStates[0].Pos.Y") == IntValue(9));
    // Two loaded states and 200 added ones make 201 the last index, so 200 is valid. The new
    // state's sound reads as an empty string, not as VT_EMPTY.
    EXPECT_TRUE(Get(Window(), "States[200].Push sound") == _variant_t(L""));
}

TEST_F(CWindowManipulatorsTest, AClassRegistersItsPropertiesOnce) {
    CExposedWindow other;
    ASSERT_NE(other.GetManipulator(), nullptr);
    ASSERT_NE(Window(), nullptr);
    const CRefPtr<CUIWindowManipulator> third = new CUIWindowManipulator(&other);
    // If each manipulator registered the eight properties again, the three made here would bring
    // the list to 24 names.
    EXPECT_EQ(third->GetClassTable()->names.size(), 8u);
    EXPECT_EQ(third->GetClassTable(), dynamic_cast<CManipulator*>(Window())->GetClassTable());
}

}  // namespace
