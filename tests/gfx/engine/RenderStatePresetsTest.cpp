// The numbered render-state presets as the device receives them: every
// preset against a transcription of the table of its own, the overdraw
// display's steps, the "overdraw" variable, a second Init, numbers that are
// no preset, and applying without a device.
#include <climits>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/gfx/engine/EngineTestSupport.h"

namespace {

// Direct3D 8's state numbers, written out here rather than taken from the
// platform headers, so that a wrong enumerator shows as well.
const std::map<std::string, int> RENDER_STATES = {
    {"ZENABLE", 7},        {"ZWRITEENABLE", 14}, {"ALPHATESTENABLE", 15}, {"SRCBLEND", 19},
    {"DESTBLEND", 20},     {"ALPHAREF", 24},     {"ALPHAFUNC", 25},       {"ALPHABLENDENABLE", 27},
    {"STENCILENABLE", 52}, {"STENCILFAIL", 53},  {"STENCILZFAIL", 54},    {"STENCILPASS", 55},
    {"STENCILFUNC", 56},   {"STENCILREF", 57},   {"STENCILMASK", 58},     {"STENCILWRITEMASK", 59},
    {"TEXTUREFACTOR", 60},
};
// Kept apart from the render states because the same number means different things in the two
// calls: 14 is ZWRITEENABLE there and ADDRESSV here, 24 is ALPHAREF there and
// TEXTURETRANSFORMFLAGS here.
const std::map<std::string, int> STAGE_STATES = {
    {"COLOROP", 1},   {"COLORARG1", 2},  {"COLORARG2", 3},      {"ALPHAOP", 4},
    {"ALPHAARG1", 5}, {"ALPHAARG2", 6},  {"TEXCOORDINDEX", 11}, {"ADDRESSU", 13},
    {"ADDRESSV", 14}, {"MAGFILTER", 16}, {"MINFILTER", 17},     {"TEXTURETRANSFORMFLAGS", 24},
};

// The two groups the table names; "f" is the filter of modulate(f).
constexpr const char* BLEND = "ALPHAFUNC=7, ALPHABLENDENABLE=1, SRCBLEND=5, DESTBLEND=6";
// Ends by disabling stage 1, so a preset that uses this group draws with one texture stage. The
// text must not contain "=f" except as the filter's placeholder, since AddStageStates replaces
// each occurrence.
constexpr const char* MODULATE =
    "s0: TEXCOORDINDEX=0, COLOROP=4, COLORARG1=2, COLORARG2=0, ALPHAOP=4, ALPHAARG1=2, ALPHAARG2=0, "
    "MAGFILTER=f, MINFILTER=f; s1: COLOROP=1, ALPHAOP=1";

// One preset as the table writes it. Render states: "NAME=value" and "blend",
// comma-separated. Stage states: ";"-separated parts, each "sN: NAME=value,
// ..." (appended to stage N's list) or "modulate(f)".
struct SGoldenPreset {
    // Must be unique in the table, because FindGolden stops at the first match.
    int number;
    const char* renderStates;
    // Parts for one stage add up in that stage's list. In preset 21, "modulate(2); s0: ADDRESSU=3,
    // ADDRESSV=3" puts the two address states after MINFILTER in stage 0's list, and so before the
    // lines of stage 1.
    const char* stageStates;
    // Render states sent only while "overdraw" was off at Init.
    const char* withoutOverdraw = "";
};

// The order inside a string is the order in which the device must receive the states. The lists
// are complete: a state that already has the wanted value is still sent, as preset 3 sends
// SRCBLEND=5 again although preset 1 set it and preset 2 left it alone.
const SGoldenPreset GOLDEN[] = {
    {1, "ALPHATESTENABLE=1, ALPHAREF=200, blend", "modulate(1)"},
    {2, "ALPHATESTENABLE=0, ALPHABLENDENABLE=0",
     "s0: TEXCOORDINDEX=0, COLOROP=4, COLORARG1=2, COLORARG2=0, ALPHAOP=2, ALPHAARG1=2, MAGFILTER=2, "
     "MINFILTER=2; s1: COLOROP=1, ALPHAOP=1"},
    {3, "ALPHATESTENABLE=1, ALPHAREF=1, blend", "modulate(1)"},
    {4, "ALPHATESTENABLE=0, ALPHABLENDENABLE=1, SRCBLEND=2, DESTBLEND=1",
     "s0: TEXCOORDINDEX=0, COLOROP=4, COLORARG1=2, COLORARG2=0, ALPHAOP=2, ALPHAARG1=2; s1: COLOROP=4, "
     "COLORARG1=1, COLORARG2=0x12, ALPHAOP=2, ALPHAARG1=1, MAGFILTER=2, MINFILTER=2; s2: COLOROP=1, "
     "ALPHAOP=1"},
    {5, "ALPHATESTENABLE=0, ALPHABLENDENABLE=1, SRCBLEND=2, DESTBLEND=2",
     "s0: TEXCOORDINDEX=2, COLOROP=4, COLORARG1=2, COLORARG2=0, ALPHAOP=2, ALPHAARG1=2; s1: TEXCOORDINDEX=1, "
     "COLOROP=4, COLORARG1=1, COLORARG2=2, ALPHAOP=2, ALPHAARG1=1, MAGFILTER=2, MINFILTER=2; s2: COLOROP=1, "
     "ALPHAOP=1"},
    {6, "STENCILENABLE=1, STENCILFUNC=3, STENCILPASS=4", ""},
    {7, "STENCILENABLE=0", ""},
    {8, "ALPHATESTENABLE=1, ALPHAREF=1, blend", "modulate(2)"},
    {9, "ALPHABLENDENABLE=1, SRCBLEND=9, DESTBLEND=1",
     "s0: TEXCOORDINDEX=0, COLOROP=2, COLORARG1=2, ALPHAOP=2, ALPHAARG1=2, MAGFILTER=2, MINFILTER=2; "
     "s1: COLOROP=1, ALPHAOP=1"},
    {10,
     "ZWRITEENABLE=0, ALPHATESTENABLE=1, ALPHAREF=1, ALPHAFUNC=7, ALPHABLENDENABLE=1, SRCBLEND=5, "
     "DESTBLEND=2",
     "modulate(2)"},
    {11, "ZWRITEENABLE=1", ""},
    {12, "ZWRITEENABLE=0, ALPHATESTENABLE=1, ALPHAREF=5, blend", "modulate(2)"},
    {13, "ALPHATESTENABLE=1, ALPHAREF=10, blend",
     "s0: TEXCOORDINDEX=0, COLOROP=2, COLORARG1=0, ALPHAOP=2, ALPHAARG1=0; s1: COLOROP=1, ALPHAOP=1"},
    {14, "ALPHATESTENABLE=0, ALPHABLENDENABLE=1, SRCBLEND=5, DESTBLEND=6, ZWRITEENABLE=0", "modulate(1)"},
    {15, "ALPHATESTENABLE=0, ALPHABLENDENABLE=1, SRCBLEND=5, DESTBLEND=6",
     "s0: TEXCOORDINDEX=0, COLOROP=3, COLORARG2=0, ALPHAOP=3, ALPHAARG2=0, MAGFILTER=2, MINFILTER=2; "
     "s1: COLOROP=1, ALPHAOP=1"},
    {16, "ALPHABLENDENABLE=1, SRCBLEND=5, DESTBLEND=2", "modulate(2)"},
    {17, "ALPHATESTENABLE=0, ALPHABLENDENABLE=0",
     "s0: TEXCOORDINDEX=0, COLOROP=2, COLORARG1=2, ALPHAOP=2, ALPHAARG1=2, MAGFILTER=2, MINFILTER=2, "
     "ADDRESSU=3, ADDRESSV=3; s1: COLOROP=1, ALPHAOP=1"},
    {18, "", "s0: ADDRESSU=1, ADDRESSV=1"},
    {19, "ALPHATESTENABLE=1, ALPHAREF=1, blend",
     "s0: TEXCOORDINDEX=0, COLOROP=2, COLORARG1=2, ALPHAOP=2, ALPHAARG1=2, MAGFILTER=2, MINFILTER=2, "
     "ADDRESSU=3, ADDRESSV=3; s1: COLOROP=1, ALPHAOP=1"},
    {20, "ALPHATESTENABLE=0, ALPHABLENDENABLE=1, SRCBLEND=9, DESTBLEND=1",
     "s0: TEXCOORDINDEX=0, COLOROP=7, COLORARG1=2, COLORARG2=0, ALPHAOP=2, ALPHAARG1=2, MAGFILTER=2, "
     "MINFILTER=2; s1: COLOROP=1, ALPHAOP=1"},
    {21, "ALPHATESTENABLE=1, ALPHAREF=1, blend", "modulate(2); s0: ADDRESSU=3, ADDRESSV=3"},
    {22, "ZWRITEENABLE=0", ""},
    {23, "ZWRITEENABLE=1", ""},
    {100, "ALPHABLENDENABLE=1, SRCBLEND=5, DESTBLEND=6",
     "s0: TEXCOORDINDEX=0, COLOROP=4, COLORARG1=2, COLORARG2=0, ALPHAOP=2, ALPHAARG1=2; s1: TEXCOORDINDEX=1, "
     "COLOROP=2, COLORARG1=1, ALPHAOP=2, ALPHAARG1=2, MAGFILTER=1, MINFILTER=1; s2: COLOROP=1, ALPHAOP=1"},
    {101, "ALPHATESTENABLE=0, ALPHABLENDENABLE=0, SRCBLEND=2, DESTBLEND=1",
     "s0: TEXCOORDINDEX=0, COLOROP=4, COLORARG1=2, COLORARG2=0, ALPHAOP=2, ALPHAARG1=2, MAGFILTER=2, "
     "MINFILTER=2; s1: COLOROP=4, COLORARG1=2, COLORARG2=1, ALPHAOP=2, ALPHAARG1=1, MAGFILTER=2, "
     "MINFILTER=2; "
     "s2: COLOROP=1, ALPHAOP=1"},
    {102, "ALPHATESTENABLE=0, ALPHABLENDENABLE=1, SRCBLEND=5, DESTBLEND=6",
     "s0: TEXCOORDINDEX=0, COLOROP=4, COLORARG1=2, COLORARG2=0, ALPHAOP=2, ALPHAARG1=2, MAGFILTER=2, "
     "MINFILTER=2; s1: TEXCOORDINDEX=1, COLOROP=2, COLORARG1=1, ALPHAOP=2, ALPHAARG1=2, MAGFILTER=2, "
     "MINFILTER=2; s2: COLOROP=1, ALPHAOP=1"},
    {103, "ALPHABLENDENABLE=1, SRCBLEND=9, DESTBLEND=1",
     "s0: TEXCOORDINDEX=0, COLOROP=2, COLORARG1=2, ALPHAOP=2, ALPHAARG1=2, MAGFILTER=2, MINFILTER=2; "
     "s1: COLOROP=1, ALPHAOP=1"},
    {104, "ALPHATESTENABLE=1, ALPHAREF=50, ALPHAFUNC=7, ALPHABLENDENABLE=1, SRCBLEND=9, DESTBLEND=1",
     "s0: TEXCOORDINDEX=0, COLOROP=2, COLORARG1=2, ALPHAOP=2, ALPHAARG1=2, MAGFILTER=2, MINFILTER=2; "
     "s1: TEXCOORDINDEX=1, COLOROP=2, COLORARG1=1, ALPHAOP=2, ALPHAARG1=2, MAGFILTER=2, MINFILTER=2; "
     "s2: COLOROP=1, ALPHAOP=1"},
    {110, "ZENABLE=0", "",
     "STENCILENABLE=1, STENCILFUNC=3, STENCILPASS=4, STENCILZFAIL=1, STENCILFAIL=1, STENCILMASK=0xFFFFFFFF, "
     "STENCILREF=0"},
    {111, "ALPHATESTENABLE=1, ALPHAREF=50, blend", "modulate(1)"},
    {112, "ALPHATESTENABLE=0, blend", "modulate(2)"},
    {113, "ZENABLE=1", "", "STENCILENABLE=0"},
    {200,
     "ALPHATESTENABLE=1, ALPHAREF=50, ALPHAFUNC=7, ZENABLE=0, ALPHABLENDENABLE=1, SRCBLEND=5, DESTBLEND=2",
     "modulate(2)"},
    {300,
     "STENCILENABLE=1, STENCILFUNC=8, STENCILREF=0, STENCILMASK=0, STENCILWRITEMASK=0xFFFFFFFF, "
     "STENCILZFAIL=4, "
     "STENCILFAIL=1, STENCILPASS=4",
     ""},
    {301,
     "ZENABLE=0, ALPHABLENDENABLE=0, SRCBLEND=2, DESTBLEND=1, STENCILZFAIL=1, STENCILFAIL=1, STENCILPASS=1, "
     "STENCILFUNC=4, STENCILREF=0",
     "s0: COLORARG1=3, COLOROP=2, ALPHAARG1=3, ALPHAOP=2; s1: COLOROP=1, ALPHAOP=1"},
    {302, "ZENABLE=1, STENCILENABLE=0, ALPHABLENDENABLE=0", ""},
    {303, "ALPHATESTENABLE=1, ALPHAREF=1, ALPHAFUNC=7, ALPHABLENDENABLE=1, SRCBLEND=5, DESTBLEND=6",
     "s0: TEXTURETRANSFORMFLAGS=2; modulate(2)"},
    {304, "", "s0: TEXTURETRANSFORMFLAGS=0"},
};

// The overdraw display's colours, step 0 to 19, as {R, G, B}.
constexpr int OVERDRAW_COLOURS[20][3] = {
    {0, 0, 85},   {0, 0, 170}, {0, 0, 255},  {0, 85, 255},  {0, 170, 255}, {0, 255, 255}, {0, 255, 170},
    {0, 255, 85}, {0, 255, 0}, {85, 255, 0}, {170, 255, 0}, {255, 255, 0}, {255, 170, 0}, {255, 127, 0},
    {255, 85, 0}, {255, 0, 0}, {255, 0, 42}, {255, 0, 85},  {255, 0, 170}, {255, 0, 255},
};

// The log lines a preset must produce: render states, then each stage's list.
struct SExpectedStates {
    // Finished log lines, in the order in which they must be sent.
    std::vector<std::string> render;
    // Indexed by stage number. A stage that is not named but lies below a named one keeps an empty
    // list and adds nothing to the log.
    std::vector<std::vector<std::string>> stages;
};

// Cuts at each separator, strips spaces from both ends and drops parts that are blank. An empty
// string therefore gives no parts, which is how a preset without render or stage states adds no
// lines.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);) {
        // Gives npos for a part of nothing but spaces; the check below must come before the value
        // is used as a start position.
        const size_t first = part.find_first_not_of(' ');
        if (first != std::string::npos)
            parts.push_back(part.substr(first, part.find_last_not_of(' ') - first + 1));
    }
    return parts;
}

// "NAME=value" as the numbers of the state and its value.
std::string NumbersOf(const std::string& assignment, const std::map<std::string, int>& names) {
    // Without a "=", this is npos and the whole text is looked up as the name. Both failures are
    // caught below, before the value is parsed.
    const size_t equals = assignment.find('=');
    const auto name = names.find(assignment.substr(0, equals));
    if (equals == std::string::npos || name == names.end()) {
        ADD_FAILURE() << "the golden table names no known state: " << assignment;
        return "?";
    }
    // Base 0 reads decimal and 0x values alike, so "COLORARG2=0x12" becomes "3 18". The unsigned
    // conversion keeps STENCILMASK=0xFFFFFFFF as "58 4294967295". A value that does not start with
    // a number makes stoul throw, which fails the test.
    return std::to_string(name->second) + " " +
           std::to_string(std::stoul(assignment.substr(equals + 1), nullptr, 0));
}

// Appends to the list, so a second call continues where the first ended. The word "blend" is
// expanded in place by a recursive call, which keeps its four states at their position among the
// others; BLEND does not contain the word itself, so the recursion ends there.
void AddRenderStates(const std::string& text, SExpectedStates& states) {
    for (const std::string& item : Split(text, ',')) {
        if (item == "blend")
            AddRenderStates(BLEND, states);
        else
            states.render.push_back("SetRenderState " + NumbersOf(item, RENDER_STATES));
    }
}

// Splits into stage parts and adds each one to the list of its stage. A modulate group is first
// turned into ordinary parts and passed back in; the expanded text holds no further group, so this
// goes one level deep.
void AddStageStates(const std::string& text, SExpectedStates& states) {
    for (const std::string& part : Split(text, ';')) {
        if (part.rfind("modulate(", 0) == 0) {
            std::string group = MODULATE;
            // The filter is what stands between the brackets: "modulate(2)" has 11 characters, so
            // 1 character from position 9 gives "2". Each pass turns one "=f" into "=2", and the
            // search from the start ends when none is left. A filter that itself began with "f"
            // would never let it end.
            for (size_t at = group.find("=f"); at != std::string::npos; at = group.find("=f"))
                group.replace(at + 1, 1, part.substr(9, part.size() - 10));
            AddStageStates(group, states);
            continue;
        }
        // Reads the one digit after the "s", so the notation reaches stages 0 to 9.
        const size_t stage = static_cast<size_t>(part.at(1) - '0');
        if (states.stages.size() <= stage)
            states.stages.resize(stage + 1);
        // Dropping three characters removes "sN:"; the space that follows is stripped by Split.
        for (const std::string& item : Split(part.substr(3), ','))
            states.stages[stage].push_back("SetTextureStageState " + std::to_string(stage) + " " +
                                           NumbersOf(item, STAGE_STATES));
    }
}

// Render states that depend on "overdraw" come after the unconditional ones. Preset 110 gives only
// "SetRenderState 7 0" with overdraw on, and that line followed by seven stencil lines with it
// off.
SExpectedStates ExpectedStates(const SGoldenPreset& golden, bool overdraw) {
    SExpectedStates states;
    AddRenderStates(golden.renderStates, states);
    if (!overdraw)
        AddRenderStates(golden.withoutOverdraw, states);
    AddStageStates(golden.stageStates, states);
    return states;
}

// The result points into the constant table, so it stays valid for the whole run. It is null for a
// number without a row, which includes the overdraw steps.
const SGoldenPreset* FindGolden(int number) {
    for (const SGoldenPreset& golden : GOLDEN)
        if (golden.number == number)
            return &golden;
    return nullptr;
}

// The log of a preset whose table was built `builds` times: every list
// repeated in place, since each build appends to the lists.
std::vector<std::string> ExpectedLog(const SExpectedStates& states, int builds = 1) {
    std::vector<std::string> log;
    // Repeats one list as a block, not line by line. With two builds, preset 18 gives ADDRESSU,
    // ADDRESSV, ADDRESSU, ADDRESSV.
    auto append = [&](const std::vector<std::string>& lines) {
        for (int i = 0; i < builds; ++i)
            log.insert(log.end(), lines.begin(), lines.end());
    };
    // All render states come before any stage state, and the stages follow in ascending order,
    // whatever order the table row names them in.
    append(states.render);
    for (const auto& stage : states.stages)
        append(stage);
    return log;
}

// The log of a preset of the golden table, with "overdraw" off at Init.
std::vector<std::string> ExpectedLog(int number, int builds = 1) {
    // A number missing from the table fails the test here; otherwise the empty log returned could
    // match a preset that sent nothing.
    const SGoldenPreset* golden = FindGolden(number);
    if (golden == nullptr) {
        ADD_FAILURE() << "no golden preset " << number;
        return {};
    }
    return ExpectedLog(ExpectedStates(*golden, false), builds);
}

// Twenty numbers, 310 for step 0 to 329 for step 19, one for each row of OVERDRAW_COLOURS.
bool IsOverdrawStep(int number) { return number >= 310 && number <= 329; }

class RenderStatePresetsTest : public CEngineFixture {
protected:
    // The variable is global, so a value left behind would be seen by the next test's Init.
    void TearDown() override {
        RemoveGlobalVars("overdraw");
        CEngineFixture::TearDown();
    }

    // Applies the preset on an empty log and gives what it sent.
    std::vector<std::string> Apply(int number, bool known = true) {
        // Clearing first removes the lines of the device's start and of earlier presets. The
        // return value is checked against `known`, which says whether the engine should recognise
        // the number, not whether anything was sent.
        d3d->log.clear();
        EXPECT_EQ(engine->ApplyRenderStatePreset(number), known) << "preset " << number;
        return d3d->log;
    }
};

// Runs the whole table once with the variable missing and once with it set to "1". Only rows with
// a withoutOverdraw list, 110 and 113, expect different logs in the two rounds.
TEST_F(RenderStatePresetsTest, EveryPresetSendsItsStatesInOrder) {
    for (const bool overdraw : {false, true}) {
        RemoveGlobalVars("overdraw");
        if (overdraw)
            SetGlobalVar("overdraw", "1");
        // A fresh engine is needed for each round, since the variable counts only at Init and a
        // second Init on the same engine would double the lists. The variable has to be set before
        // this point.
        engine = NewEngine();
        StartDevice();
        for (const SGoldenPreset& golden : GOLDEN)
            EXPECT_EQ(Apply(golden.number), ExpectedLog(ExpectedStates(golden, overdraw)))
                << "preset " << golden.number << (overdraw ? " with" : " without") << " overdraw";
    }
}

TEST_F(RenderStatePresetsTest, OtherNumbersSendNothing) {
    StartDevice();
    // The extremes and -1 catch a number used as an index without a range check. The loop below
    // adds 0 to 400, which covers the gaps between the groups, such as 24 to 99 and 305 to 309.
    std::vector<int> numbers = {INT_MIN, -1, 999, INT_MAX};
    for (int number = 0; number <= 400; ++number)
        numbers.push_back(number);
    for (const int number : numbers) {
        if (FindGolden(number) != nullptr || IsOverdrawStep(number))
            continue;
        EXPECT_EQ(Apply(number, false), std::vector<std::string>{}) << "preset " << number;
    }
}

// Each step selects the pixels whose stencil count equals its own number and gives them its colour
// through the texture factor (state 60). The step is also the stencil reference (state 57), under
// a full mask (state 58).
TEST_F(RenderStatePresetsTest, OverdrawStepsSetStencilReferenceAndColour) {
    StartDevice();
    for (int step = 0; step < 20; ++step) {
        const auto& [red, green, blue] = OVERDRAW_COLOURS[step];
        // Packs opaque alpha, red, green and blue from the top byte down. Step 3 is {0, 85, 255},
        // which gives 0xFF0055FF, logged as 4278212095.
        const uint32_t colour = 0xFF000000u | static_cast<uint32_t>(red << 16 | green << 8 | blue);
        std::vector<std::string> expected = {"SetRenderState 58 4294967295",
                                             "SetRenderState 57 " + std::to_string(step),
                                             "SetRenderState 60 " + std::to_string(colour)};
        // Only the last step takes every deeper layer too.
        if (step == 19)
            expected.push_back("SetRenderState 56 4");
        EXPECT_EQ(Apply(310 + step), expected) << "step " << step;
    }
}

// Presets 110 and 113 show which value the engine holds, since their stencil states are sent only
// with overdraw off. Each case changes the variable after Init, or removes it, and expects the
// lists chosen at Init.
TEST_F(RenderStatePresetsTest, OverdrawIsReadOnlyAtInit) {
    const std::vector<std::string> alone110 = {"SetRenderState 7 0"};
    const std::vector<std::string> alone113 = {"SetRenderState 7 1"};
    const std::vector<std::string> full110 = ExpectedLog(110);
    const std::vector<std::string> full113 = ExpectedLog(113);
    // Missing, "0" and "text" all count as off at Init; "1" counts as on. The expected lists are
    // held by reference, so the four vectors above must outlive this table.
    const struct {
        const char* atInit;
        const char* afterInit;
        const std::vector<std::string>& expected110;
        const std::vector<std::string>& expected113;
    } CASES[] = {
        {"1", nullptr, alone110, alone113}, {"1", "0", alone110, alone113},  {nullptr, "1", full110, full113},
        {"0", "1", full110, full113},       {"text", "1", full110, full113},
    };
    for (const auto& test : CASES) {
        RemoveGlobalVars("overdraw");
        if (test.atInit != nullptr)
            SetGlobalVar("overdraw", test.atInit);
        engine = NewEngine();
        StartDevice();
        // Removed even when no new value follows, so that the case {"1", nullptr} also proves that
        // the engine does not look the variable up again.
        RemoveGlobalVars("overdraw");
        if (test.afterInit != nullptr)
            SetGlobalVar("overdraw", test.afterInit);
        const std::string label = std::string("overdraw ") + (test.atInit ? test.atInit : "missing") +
                                  " at Init, " + (test.afterInit ? test.afterInit : "missing") + " after";
        EXPECT_EQ(Apply(110), test.expected110) << label;
        EXPECT_EQ(Apply(113), test.expected113) << label;
    }
}

// Every case gets an engine on which no preset has been applied yet. The first one must send just
// its own states, with no defaults or states of another preset before them.
TEST_F(RenderStatePresetsTest, FirstPresetAppliedNeedsNoOther) {
    const struct {
        int number;
        bool known;
        std::vector<std::string> sent;
    } CASES[] = {
        {7, true, {"SetRenderState 52 0"}},
        {18, true, {"SetTextureStageState 0 13 1", "SetTextureStageState 0 14 1"}},
        {999, false, {}},
    };
    for (const auto& test : CASES) {
        engine = NewEngine();
        StartDevice();
        EXPECT_EQ(Apply(test.number, test.known), test.sent) << "preset " << test.number;
    }
}

// StartDevice has already run Init once, so the tables are built twice and each list holds its
// states two times over.
TEST_F(RenderStatePresetsTest, SecondInitAppendsToEveryList) {
    StartDevice();
    ASSERT_TRUE(engine->Init(USUAL_ADAPTER, nullptr));
    // Chosen to cover different shapes: 1 has one modulate group, 4 reaches stage 2, 18 has stage
    // states only, 110 has the states added with overdraw off, and 303 names stage 0 twice.
    for (const int number : {1, 4, 18, 110, 303})
        EXPECT_EQ(Apply(number), ExpectedLog(number, 2)) << "preset " << number;
    EXPECT_EQ(Apply(310).size(), 3u) << "the overdraw steps are computed, not built";
}

// Recognising a number does not depend on the device: known presets and overdraw steps still
// return true, and 999 still returns false. Only the sending is left out.
TEST_F(RenderStatePresetsTest, WithoutADeviceKnownNumbersSendNothing) {
    // Before the first SetMode, and after Done released the device.
    for (const bool hadDevice : {false, true}) {
        engine = NewEngine();
        if (hadDevice) {
            StartDevice();
            EXPECT_TRUE(engine->Done());
        } else {
            // Init alone builds the preset tables but creates no device; that takes SetMode.
            ASSERT_TRUE(engine->Init(nullptr, nullptr));
        }
        const char* label = hadDevice ? "after Done" : "before SetMode";
        for (const int number : {1, 7, 18, 110, 304, 310, 329})
            EXPECT_EQ(Apply(number), std::vector<std::string>{}) << "preset " << number << ", " << label;
        EXPECT_EQ(Apply(999, false), std::vector<std::string>{}) << label;
    }
}

}  // namespace
