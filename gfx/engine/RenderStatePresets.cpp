// The preset table, written once as rows of data, and applying a preset.
// The overdraw display's steps 310 to 329 are not in the table: they differ
// only in the stencil reference and the colour, so they are computed.
#include "gfx/engine/RenderStatePresets.h"

#include <iterator>

#include "base/GlobalVar.h"
#include "gfx/engine/GraphicsEngine.h"

namespace {

// An entry of a row joins the preset in the order written: a state, a stage
// marker choosing the stage list that the following stage states join, or
// one of the two groups that many rows share.
enum ENTRY_KIND { ENTRY_RENDER_STATE, ENTRY_STAGE, ENTRY_STAGE_STATE, ENTRY_BLEND, ENTRY_MODULATE };

// One cell of a table row. What `type` and `value` mean depends on `kind`, so an entry can only be
// read through the switch in AppendEntries.
struct SEntry {
    ENTRY_KIND kind;
    // The render state or stage state to set, or the stage number when the entry is a stage
    // marker; the two group entries leave it 0.
    DWORD type;
    // The value to set, or the filter for a Modulate entry; markers and BLEND do not use it.
    DWORD value;
};

constexpr SEntry Render(D3DRENDERSTATETYPE state, DWORD value) { return {ENTRY_RENDER_STATE, state, value}; }
// Carries no stage number of its own: the state goes to the stage chosen by the last marker before
// it, so moving an entry past a marker changes which stage it sets.
constexpr SEntry Stage(D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    return {ENTRY_STAGE_STATE, type, value};
}
// The markers send nothing to the device. They only change where the stage states after them are
// collected.
constexpr SEntry STAGE_0 = {ENTRY_STAGE, 0, 0};
constexpr SEntry STAGE_1 = {ENTRY_STAGE, 1, 0};
constexpr SEntry STAGE_2 = {ENTRY_STAGE, 2, 0};
// Stands for the four states of BLEND_ENTRIES. These set the alpha comparison but neither switch
// the alpha test on nor give its reference, so a row writes those itself; row 112 takes BLEND with
// the test off.
constexpr SEntry BLEND = {ENTRY_BLEND, 0, 0};
// Texture times diffuse colour and alpha on stage 0, filtered with `filter`;
// stage 1 off.
constexpr SEntry Modulate(DWORD filter) { return {ENTRY_MODULATE, 0, filter}; }

// The columns of the table: render states, stage states, and render states
// left out while the overdraw display owns the stencil buffer.
struct SPresetRow {
    // The key in the preset table and the number callers pass to ApplyRenderStatePreset. Keep it
    // outside 310 to 329, because a table entry found there would be used in place of the computed
    // overdraw step.
    int32_t number;
    std::vector<SEntry> renderStates;
    // In the shown rows a non-empty list opens with a stage marker or with Modulate, which brings
    // its own marker, so no stage state relies on the starting stage.
    std::vector<SEntry> stageStates;
    // Joined after `renderStates`, so it would win if both set the same state. The empty default
    // lets rows without such states leave the column out.
    std::vector<SEntry> renderStatesWithoutOverdraw = {};
};

// Values are Direct3D's numbers. Blend: 1 ZERO, 2 ONE, 5 SRCALPHA, 6
// INVSRCALPHA, 9 DESTCOLOR. Texture operation: 1 DISABLE, 2 SELECTARG1, 3
// SELECTARG2, 4 MODULATE, 7 ADD. Argument: 0 DIFFUSE, 1 CURRENT, 2 TEXTURE, 3
// TFACTOR, 0x12 TEXTURE | COMPLEMENT. Filter: 1 POINT, 2 LINEAR. Address: 1
// WRAP, 3 CLAMP. Compare: 3 EQUAL, 4 LESSEQUAL, 7 GREATEREQUAL, 8 ALWAYS.
// Stencil operation: 1 KEEP, 4 INCRSAT.
const std::vector<SEntry> BLEND_ENTRIES = {Render(D3DRS_ALPHAFUNC, 7), Render(D3DRS_ALPHABLENDENABLE, 1),
                                           Render(D3DRS_SRCBLEND, 5), Render(D3DRS_DESTBLEND, 6)};

// Ends with stage 1 chosen, and that choice outlasts the group. A row that wants to add to stage 0
// afterwards has to write STAGE_0 again, as row 21 does for its address modes. The group sets nine
// states on stage 0 and two on stage 1, and leaves address modes and texture transforms alone.
std::vector<SEntry> ModulateGroup(DWORD filter) {
    return {STAGE_0,
            Stage(D3DTSS_TEXCOORDINDEX, 0),
            Stage(D3DTSS_COLOROP, 4),
            Stage(D3DTSS_COLORARG1, 2),
            Stage(D3DTSS_COLORARG2, 0),
            Stage(D3DTSS_ALPHAOP, 4),
            Stage(D3DTSS_ALPHAARG1, 2),
            Stage(D3DTSS_ALPHAARG2, 0),
            Stage(D3DTSS_MAGFILTER, filter),
            Stage(D3DTSS_MINFILTER, filter),
            STAGE_1,
            Stage(D3DTSS_COLOROP, 1),
            Stage(D3DTSS_ALPHAOP, 1)};
}

// A row lists only the states it changes; the device keeps the rest from earlier presets. Some
// rows can therefore undo others: 7 ends the stencil use of 6, 11 and 23 turn depth writing back
// on after 10, 12, 14 or 22, 18 returns stage 0 to wrapping after 17, 19 or 21, 113 turns the
// depth test back on after 110, and 304 clears the texture transform of 303. When a row gains a
// state, look for the row that has to put it back. Numbers must stay unique, because a second row
// with the same number would append to the first.
const std::vector<SPresetRow> PRESET_ROWS = {
    {1, {Render(D3DRS_ALPHATESTENABLE, 1), Render(D3DRS_ALPHAREF, 200), BLEND}, {Modulate(1)}},
    {2,
     {Render(D3DRS_ALPHATESTENABLE, 0), Render(D3DRS_ALPHABLENDENABLE, 0)},
     {STAGE_0, Stage(D3DTSS_TEXCOORDINDEX, 0), Stage(D3DTSS_COLOROP, 4), Stage(D3DTSS_COLORARG1, 2),
      Stage(D3DTSS_COLORARG2, 0), Stage(D3DTSS_ALPHAOP, 2), Stage(D3DTSS_ALPHAARG1, 2),
      Stage(D3DTSS_MAGFILTER, 2), Stage(D3DTSS_MINFILTER, 2), STAGE_1, Stage(D3DTSS_COLOROP, 1),
      Stage(D3DTSS_ALPHAOP, 1)}},
    {3, {Render(D3DRS_ALPHATESTENABLE, 1), Render(D3DRS_ALPHAREF, 1), BLEND}, {Modulate(1)}},
    {4,
     {Render(D3DRS_ALPHATESTENABLE, 0), Render(D3DRS_ALPHABLENDENABLE, 1), Render(D3DRS_SRCBLEND, 2),
      Render(D3DRS_DESTBLEND, 1)},
     {STAGE_0, Stage(D3DTSS_TEXCOORDINDEX, 0), Stage(D3DTSS_COLOROP, 4), Stage(D3DTSS_COLORARG1, 2),
      Stage(D3DTSS_COLORARG2, 0), Stage(D3DTSS_ALPHAOP, 2), Stage(D3DTSS_ALPHAARG1, 2), STAGE_1,
      Stage(D3DTSS_COLOROP, 4), Stage(D3DTSS_COLORARG1, 1), Stage(D3DTSS_COLORARG2, 0x12),
      Stage(D3DTSS_ALPHAOP, 2), Stage(D3DTSS_ALPHAARG1, 1), Stage(D3DTSS_MAGFILTER, 2),
      Stage(D3DTSS_MINFILTER, 2), STAGE_2, Stage(D3DTSS_COLOROP, 1), Stage(D3DTSS_ALPHAOP, 1)}},
    {5,
     {Render(D3DRS_ALPHATESTENABLE, 0), Render(D3DRS_ALPHABLENDENABLE, 1), Render(D3DRS_SRCBLEND, 2),
      Render(D3DRS_DESTBLEND, 2)},
     {STAGE_0, Stage(D3DTSS_TEXCOORDINDEX, 2), Stage(D3DTSS_COLOROP, 4), Stage(D3DTSS_COLORARG1, 2),
      Stage(D3DTSS_COLORARG2, 0), Stage(D3DTSS_ALPHAOP, 2), Stage(D3DTSS_ALPHAARG1, 2), STAGE_1,
      Stage(D3DTSS_TEXCOORDINDEX, 1), Stage(D3DTSS_COLOROP, 4), Stage(D3DTSS_COLORARG1, 1),
      Stage(D3DTSS_COLORARG2, 2), Stage(D3DTSS_ALPHAOP, 2), Stage(D3DTSS_ALPHAARG1, 1),
      Stage(D3DTSS_MAGFILTER, 2), Stage(D3DTSS_MINFILTER, 2), STAGE_2, Stage(D3DTSS_COLOROP, 1),
      Stage(D3DTSS_ALPHAOP, 1)}},
    {6, {Render(D3DRS_STENCILENABLE, 1), Render(D3DRS_STENCILFUNC, 3), Render(D3DRS_STENCILPASS, 4)}, {}},
    {7, {Render(D3DRS_STENCILENABLE, 0)}, {}},
    {8, {Render(D3DRS_ALPHATESTENABLE, 1), Render(D3DRS_ALPHAREF, 1), BLEND}, {Modulate(2)}},
    {9,
     {Render(D3DRS_ALPHABLENDENABLE, 1), Render(D3DRS_SRCBLEND, 9), Render(D3DRS_DESTBLEND, 1)},
     {STAGE_0, Stage(D3DTSS_TEXCOORDINDEX, 0), Stage(D3DTSS_COLOROP, 2), Stage(D3DTSS_COLORARG1, 2),
      Stage(D3DTSS_ALPHAOP, 2), Stage(D3DTSS_ALPHAARG1, 2), Stage(D3DTSS_MAGFILTER, 2),
      Stage(D3DTSS_MINFILTER, 2), STAGE_1, Stage(D3DTSS_COLOROP, 1), Stage(D3DTSS_ALPHAOP, 1)}},
    {10,
     {Render(D3DRS_ZWRITEENABLE, 0), Render(D3DRS_ALPHATESTENABLE, 1), Render(D3DRS_ALPHAREF, 1),
      Render(D3DRS_ALPHAFUNC, 7), Render(D3DRS_ALPHABLENDENABLE, 1), Render(D3DRS_SRCBLEND, 5),
      Render(D3DRS_DESTBLEND, 2)},
     {Modulate(2)}},
    {11, {Render(D3DRS_ZWRITEENABLE, 1)}, {}},
    {12,
     {Render(D3DRS_ZWRITEENABLE, 0), Render(D3DRS_ALPHATESTENABLE, 1), Render(D3DRS_ALPHAREF, 5), BLEND},
     {Modulate(2)}},
    {13,
     {Render(D3DRS_ALPHATESTENABLE, 1), Render(D3DRS_ALPHAREF, 10), BLEND},
     {STAGE_0, Stage(D3DTSS_TEXCOORDINDEX, 0), Stage(D3DTSS_COLOROP, 2), Stage(D3DTSS_COLORARG1, 0),
      Stage(D3DTSS_ALPHAOP, 2), Stage(D3DTSS_ALPHAARG1, 0), STAGE_1, Stage(D3DTSS_COLOROP, 1),
      Stage(D3DTSS_ALPHAOP, 1)}},
    {14,
     {Render(D3DRS_ALPHATESTENABLE, 0), Render(D3DRS_ALPHABLENDENABLE, 1), Render(D3DRS_SRCBLEND, 5),
      Render(D3DRS_DESTBLEND, 6), Render(D3DRS_ZWRITEENABLE, 0)},
     {Modulate(1)}},
    {15,
     {Render(D3DRS_ALPHATESTENABLE, 0), Render(D3DRS_ALPHABLENDENABLE, 1), Render(D3DRS_SRCBLEND, 5),
      Render(D3DRS_DESTBLEND, 6)},
     {STAGE_0, Stage(D3DTSS_TEXCOORDINDEX, 0), Stage(D3DTSS_COLOROP, 3), Stage(D3DTSS_COLORARG2, 0),
      Stage(D3DTSS_ALPHAOP, 3), Stage(D3DTSS_ALPHAARG2, 0), Stage(D3DTSS_MAGFILTER, 2),
      Stage(D3DTSS_MINFILTER, 2), STAGE_1, Stage(D3DTSS_COLOROP, 1), Stage(D3DTSS_ALPHAOP, 1)}},
    {16,
     {Render(D3DRS_ALPHABLENDENABLE, 1), Render(D3DRS_SRCBLEND, 5), Render(D3DRS_DESTBLEND, 2)},
     {Modulate(2)}},
    {17,
     {Render(D3DRS_ALPHATESTENABLE, 0), Render(D3DRS_ALPHABLENDENABLE, 0)},
     {STAGE_0, Stage(D3DTSS_TEXCOORDINDEX, 0), Stage(D3DTSS_COLOROP, 2), Stage(D3DTSS_COLORARG1, 2),
      Stage(D3DTSS_ALPHAOP, 2), Stage(D3DTSS_ALPHAARG1, 2), Stage(D3DTSS_MAGFILTER, 2),
      Stage(D3DTSS_MINFILTER, 2), Stage(D3DTSS_ADDRESSU, 3), Stage(D3DTSS_ADDRESSV, 3), STAGE_1,
      Stage(D3DTSS_COLOROP, 1), Stage(D3DTSS_ALPHAOP, 1)}},
    {18, {}, {STAGE_0, Stage(D3DTSS_ADDRESSU, 1), Stage(D3DTSS_ADDRESSV, 1)}},
    {19,
     {Render(D3DRS_ALPHATESTENABLE, 1), Render(D3DRS_ALPHAREF, 1), BLEND},
     {STAGE_0, Stage(D3DTSS_TEXCOORDINDEX, 0), Stage(D3DTSS_COLOROP, 2), Stage(D3DTSS_COLORARG1, 2),
      Stage(D3DTSS_ALPHAOP, 2), Stage(D3DTSS_ALPHAARG1, 2), Stage(D3DTSS_MAGFILTER, 2),
      Stage(D3DTSS_MINFILTER, 2), Stage(D3DTSS_ADDRESSU, 3), Stage(D3DTSS_ADDRESSV, 3), STAGE_1,
      Stage(D3DTSS_COLOROP, 1), Stage(D3DTSS_ALPHAOP, 1)}},
    {20,
     {Render(D3DRS_ALPHATESTENABLE, 0), Render(D3DRS_ALPHABLENDENABLE, 1), Render(D3DRS_SRCBLEND, 9),
      Render(D3DRS_DESTBLEND, 1)},
     {STAGE_0, Stage(D3DTSS_TEXCOORDINDEX, 0), Stage(D3DTSS_COLOROP, 7), Stage(D3DTSS_COLORARG1, 2),
      Stage(D3DTSS_COLORARG2, 0), Stage(D3DTSS_ALPHAOP, 2), Stage(D3DTSS_ALPHAARG1, 2),
      Stage(D3DTSS_MAGFILTER, 2), Stage(D3DTSS_MINFILTER, 2), STAGE_1, Stage(D3DTSS_COLOROP, 1),
      Stage(D3DTSS_ALPHAOP, 1)}},
    {21,
     {Render(D3DRS_ALPHATESTENABLE, 1), Render(D3DRS_ALPHAREF, 1), BLEND},
     {Modulate(2), STAGE_0, Stage(D3DTSS_ADDRESSU, 3), Stage(D3DTSS_ADDRESSV, 3)}},
    {22, {Render(D3DRS_ZWRITEENABLE, 0)}, {}},
    {23, {Render(D3DRS_ZWRITEENABLE, 1)}, {}},
    {100,
     {Render(D3DRS_ALPHABLENDENABLE, 1), Render(D3DRS_SRCBLEND, 5), Render(D3DRS_DESTBLEND, 6)},
     {STAGE_0, Stage(D3DTSS_TEXCOORDINDEX, 0), Stage(D3DTSS_COLOROP, 4), Stage(D3DTSS_COLORARG1, 2),
      Stage(D3DTSS_COLORARG2, 0), Stage(D3DTSS_ALPHAOP, 2), Stage(D3DTSS_ALPHAARG1, 2), STAGE_1,
      Stage(D3DTSS_TEXCOORDINDEX, 1), Stage(D3DTSS_COLOROP, 2), Stage(D3DTSS_COLORARG1, 1),
      Stage(D3DTSS_ALPHAOP, 2), Stage(D3DTSS_ALPHAARG1, 2), Stage(D3DTSS_MAGFILTER, 1),
      Stage(D3DTSS_MINFILTER, 1), STAGE_2, Stage(D3DTSS_COLOROP, 1), Stage(D3DTSS_ALPHAOP, 1)}},
    {101,
     {Render(D3DRS_ALPHATESTENABLE, 0), Render(D3DRS_ALPHABLENDENABLE, 0), Render(D3DRS_SRCBLEND, 2),
      Render(D3DRS_DESTBLEND, 1)},
     {STAGE_0,
      Stage(D3DTSS_TEXCOORDINDEX, 0),
      Stage(D3DTSS_COLOROP, 4),
      Stage(D3DTSS_COLORARG1, 2),
      Stage(D3DTSS_COLORARG2, 0),
      Stage(D3DTSS_ALPHAOP, 2),
      Stage(D3DTSS_ALPHAARG1, 2),
      Stage(D3DTSS_MAGFILTER, 2),
      Stage(D3DTSS_MINFILTER, 2),
      STAGE_1,
      Stage(D3DTSS_COLOROP, 4),
      Stage(D3DTSS_COLORARG1, 2),
      Stage(D3DTSS_COLORARG2, 1),
      Stage(D3DTSS_ALPHAOP, 2),
      Stage(D3DTSS_ALPHAARG1, 1),
      Stage(D3DTSS_MAGFILTER, 2),
      Stage(D3DTSS_MINFILTER, 2),
      STAGE_2,
      Stage(D3DTSS_COLOROP, 1),
      Stage(D3DTSS_ALPHAOP, 1)}},
    {102,
     {Render(D3DRS_ALPHATESTENABLE, 0), Render(D3DRS_ALPHABLENDENABLE, 1), Render(D3DRS_SRCBLEND, 5),
      Render(D3DRS_DESTBLEND, 6)},
     {STAGE_0,
      Stage(D3DTSS_TEXCOORDINDEX, 0),
      Stage(D3DTSS_COLOROP, 4),
      Stage(D3DTSS_COLORARG1, 2),
      Stage(D3DTSS_COLORARG2, 0),
      Stage(D3DTSS_ALPHAOP, 2),
      Stage(D3DTSS_ALPHAARG1, 2),
      Stage(D3DTSS_MAGFILTER, 2),
      Stage(D3DTSS_MINFILTER, 2),
      STAGE_1,
      Stage(D3DTSS_TEXCOORDINDEX, 1),
      Stage(D3DTSS_COLOROP, 2),
      Stage(D3DTSS_COLORARG1, 1),
      Stage(D3DTSS_ALPHAOP, 2),
      Stage(D3DTSS_ALPHAARG1, 2),
      Stage(D3DTSS_MAGFILTER, 2),
      Stage(D3DTSS_MINFILTER, 2),
      STAGE_2,
      Stage(D3DTSS_COLOROP, 1),
      Stage(D3DTSS_ALPHAOP, 1)}},
    {103,
     {Render(D3DRS_ALPHABLENDENABLE, 1), Render(D3DRS_SRCBLEND, 9), Render(D3DRS_DESTBLEND, 1)},
     {STAGE_0, Stage(D3DTSS_TEXCOORDINDEX, 0), Stage(D3DTSS_COLOROP, 2), Stage(D3DTSS_COLORARG1, 2),
      Stage(D3DTSS_ALPHAOP, 2), Stage(D3DTSS_ALPHAARG1, 2), Stage(D3DTSS_MAGFILTER, 2),
      Stage(D3DTSS_MINFILTER, 2), STAGE_1, Stage(D3DTSS_COLOROP, 1), Stage(D3DTSS_ALPHAOP, 1)}},
    {104,
     {Render(D3DRS_ALPHATESTENABLE, 1), Render(D3DRS_ALPHAREF, 50), Render(D3DRS_ALPHAFUNC, 7),
      Render(D3DRS_ALPHABLENDENABLE, 1), Render(D3DRS_SRCBLEND, 9), Render(D3DRS_DESTBLEND, 1)},
     {STAGE_0, Stage(D3DTSS_TEXCOORDINDEX, 0), Stage(D3DTSS_COLOROP, 2), Stage(D3DTSS_COLORARG1, 2),
      Stage(D3DTSS_ALPHAOP, 2), Stage(D3DTSS_ALPHAARG1, 2), Stage(D3DTSS_MAGFILTER, 2),
      Stage(D3DTSS_MINFILTER, 2), STAGE_1, Stage(D3DTSS_TEXCOORDINDEX, 1), Stage(D3DTSS_COLOROP, 2),
      Stage(D3DTSS_COLORARG1, 1), Stage(D3DTSS_ALPHAOP, 2), Stage(D3DTSS_ALPHAARG1, 2),
      Stage(D3DTSS_MAGFILTER, 2), Stage(D3DTSS_MINFILTER, 2), STAGE_2, Stage(D3DTSS_COLOROP, 1),
      Stage(D3DTSS_ALPHAOP, 1)}},
    {110,
     {Render(D3DRS_ZENABLE, 0)},
     {},
     {Render(D3DRS_STENCILENABLE, 1), Render(D3DRS_STENCILFUNC, 3), Render(D3DRS_STENCILPASS, 4),
      Render(D3DRS_STENCILZFAIL, 1), Render(D3DRS_STENCILFAIL, 1), Render(D3DRS_STENCILMASK, 0xFFFFFFFF),
      Render(D3DRS_STENCILREF, 0)}},
    {111, {Render(D3DRS_ALPHATESTENABLE, 1), Render(D3DRS_ALPHAREF, 50), BLEND}, {Modulate(1)}},
    {112, {Render(D3DRS_ALPHATESTENABLE, 0), BLEND}, {Modulate(2)}},
    {113, {Render(D3DRS_ZENABLE, 1)}, {}, {Render(D3DRS_STENCILENABLE, 0)}},
    {200,
     {Render(D3DRS_ALPHATESTENABLE, 1), Render(D3DRS_ALPHAREF, 50), Render(D3DRS_ALPHAFUNC, 7),
      Render(D3DRS_ZENABLE, 0), Render(D3DRS_ALPHABLENDENABLE, 1), Render(D3DRS_SRCBLEND, 5),
      Render(D3DRS_DESTBLEND, 2)},
     {Modulate(2)}},
    {300,
     {Render(D3DRS_STENCILENABLE, 1), Render(D3DRS_STENCILFUNC, 8), Render(D3DRS_STENCILREF, 0),
      Render(D3DRS_STENCILMASK, 0), Render(D3DRS_STENCILWRITEMASK, 0xFFFFFFFF), Render(D3DRS_STENCILZFAIL, 4),
      Render(D3DRS_STENCILFAIL, 1), Render(D3DRS_STENCILPASS, 4)},
     {}},
    {301,
     {Render(D3DRS_ZENABLE, 0), Render(D3DRS_ALPHABLENDENABLE, 0), Render(D3DRS_SRCBLEND, 2),
      Render(D3DRS_DESTBLEND, 1), Render(D3DRS_STENCILZFAIL, 1), Render(D3DRS_STENCILFAIL, 1),
      Render(D3DRS_STENCILPASS, 1), Render(D3DRS_STENCILFUNC, 4), Render(D3DRS_STENCILREF, 0)},
     {STAGE_0, Stage(D3DTSS_COLORARG1, 3), Stage(D3DTSS_COLOROP, 2), Stage(D3DTSS_ALPHAARG1, 3),
      Stage(D3DTSS_ALPHAOP, 2), STAGE_1, Stage(D3DTSS_COLOROP, 1), Stage(D3DTSS_ALPHAOP, 1)}},
    {302, {Render(D3DRS_ZENABLE, 1), Render(D3DRS_STENCILENABLE, 0), Render(D3DRS_ALPHABLENDENABLE, 0)}, {}},
    {303,
     {Render(D3DRS_ALPHATESTENABLE, 1), Render(D3DRS_ALPHAREF, 1), Render(D3DRS_ALPHAFUNC, 7),
      Render(D3DRS_ALPHABLENDENABLE, 1), Render(D3DRS_SRCBLEND, 5), Render(D3DRS_DESTBLEND, 6)},
     {STAGE_0, Stage(D3DTSS_TEXTURETRANSFORMFLAGS, 2), Modulate(2)}},
    {304, {}, {STAGE_0, Stage(D3DTSS_TEXTURETRANSFORMFLAGS, 0)}},
};

// Appends entries to the preset; `stage` is the stage list that stage states
// join, carried across groups so a row can go on with a stage a group left.
void AppendEntries(SRenderStatePreset& preset, const std::vector<SEntry>& entries, DWORD& stage) {
    // Row 1 shows the expansion: its three render entries become six states, two of its own and
    // four from BLEND, and its single Modulate entry becomes nine states for stage 0 and two for
    // stage 1.
    for (const SEntry& entry : entries) {
        switch (entry.kind) {
            case ENTRY_RENDER_STATE:
                preset.renderStates.emplace_back(static_cast<D3DRENDERSTATETYPE>(entry.type), entry.value);
                break;
            case ENTRY_STAGE:
                // Only the choice is recorded here; a marker with no stage state after it does not
                // lengthen the preset's stage list.
                stage = entry.type;
                break;
            case ENTRY_STAGE_STATE:
                // The list must reach this stage before it is indexed below. Going straight to
                // stage 2 on an empty preset would create three lists, and the empty ones for
                // stages 0 and 1 would send nothing.
                if (preset.stageStates.size() <= stage)
                    preset.stageStates.resize(stage + 1);
                preset.stageStates[stage].emplace_back(static_cast<D3DTEXTURESTAGESTATETYPE>(entry.type),
                                                       entry.value);
                break;
            case ENTRY_BLEND:
                // The recursion goes one level deep, since BLEND_ENTRIES holds plain render states
                // and no further group. A group that contained itself would never end.
                AppendEntries(preset, BLEND_ENTRIES, stage);
                break;
            case ENTRY_MODULATE:
                // Passing `stage` on by reference is what lets the group's last marker, stage 1,
                // stay in force for the entries that follow it in the row.
                AppendEntries(preset, ModulateGroup(entry.value), stage);
                break;
        }
    }
}

// Needs a device, which the caller checks. States go out in list order, so if a list names a state
// twice the later value is the one that stays.
void SendPreset(IDirect3DDevice8* device, const SRenderStatePreset& preset) {
    for (const auto& [state, value] : preset.renderStates)
        device->SetRenderState(state, value);
    // The position in the outer list is the stage number handed to Direct3D, so lists must not be
    // removed or packed together even when they are empty.
    for (DWORD stage = 0; stage < preset.stageStates.size(); ++stage)
        for (const auto& [type, value] : preset.stageStates[stage])
            device->SetTextureStageState(stage, type, value);
}

// The overdraw display draws layer n where the stencil count reaches n, in
// the colour of step n; the last step takes every deeper layer as well.
constexpr int FIRST_OVERDRAW_PRESET = 310;
// The position in this array is the stencil count a colour stands for, running from dark blue for
// 0 through green and red to magenta for 19. Adding or removing a colour changes how many preset
// numbers are accepted.
constexpr struct {
    DWORD red;
    DWORD green;
    DWORD blue;
} OVERDRAW_COLOURS[] = {
    {0, 0, 85},   {0, 0, 170}, {0, 0, 255},  {0, 85, 255},  {0, 170, 255}, {0, 255, 255}, {0, 255, 170},
    {0, 255, 85}, {0, 255, 0}, {85, 255, 0}, {170, 255, 0}, {255, 255, 0}, {255, 170, 0}, {255, 127, 0},
    {255, 85, 0}, {255, 0, 0}, {255, 0, 42}, {255, 0, 85},  {255, 0, 170}, {255, 0, 255},
};
// With the 20 colours listed, the steps answer to presets 310 to 329.
constexpr int OVERDRAW_STEP_COUNT = static_cast<int>(std::size(OVERDRAW_COLOURS));

// Sets only what differs between steps and relies on preset 301 for the rest: colour taken from
// the texture factor, depth test and blending off, stencil left unchanged. `step` indexes the
// colours unchecked, so the caller must keep it from 0 to 19.
void SendOverdrawStep(IDirect3DDevice8* device, int step) {
    const auto& colour = OVERDRAW_COLOURS[step];
    device->SetRenderState(D3DRS_STENCILMASK, 0xFFFFFFFF);
    // Direct3D puts the reference on the left of the stencil comparison. With the LESSEQUAL that
    // preset 301 sets, a pixel counted 3 times passes steps 0 to 3, so drawing the steps in rising
    // order leaves the colour of step 3 on top.
    device->SetRenderState(D3DRS_STENCILREF, static_cast<DWORD>(step));
    // Packs opaque ARGB. Each component is at most 255, so the sums cannot carry into the next
    // one: step 3, with 0, 85 and 255, gives 0xFF0055FF.
    device->SetRenderState(D3DRS_TEXTUREFACTOR,
                           0xFF000000 + colour.red * 65536 + colour.green * 256 + colour.blue);
    // Set here explicitly, so the last step covers counts of 19 and above whatever comparison was
    // in force before it.
    if (step == OVERDRAW_STEP_COUNT - 1)
        device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_LESSEQUAL);
}

}  // namespace

void BuildRenderStatePresets(RenderStatePresetTable& presets) {
    const bool overdraw = GetGlobalVarInt("overdraw", 0) != 0;
    for (const SPresetRow& row : PRESET_ROWS) {
        // Creates an empty preset the first time a number is seen, which makes the number known to
        // ApplyRenderStatePreset even if a list of the row is empty.
        SRenderStatePreset& preset = presets[row.number];
        // Starts afresh for each row, so a stage chosen by the previous row cannot leak into this
        // one. The render state columns contain no markers and leave it at 0.
        DWORD stage = 0;
        AppendEntries(preset, row.renderStates, stage);
        // Preset 110 ends up with eight render states without the overdraw display, but with it
        // only the one that turns the depth test off. Preset 113 likewise shrinks from two to one.
        if (!overdraw)
            AppendEntries(preset, row.renderStatesWithoutOverdraw, stage);
        AppendEntries(preset, row.stageStates, stage);
    }
}

// Returns whether the number is known, not whether Direct3D accepted the states. Until
// BuildRenderStatePresets has filled the table, only the computed overdraw steps are known.
bool CGraphicsEngine::ApplyRenderStatePreset(int preset) {
    const auto found = mRenderStatePresets.find(preset);
    // The upper end is exclusive: 329 is step 19, while 330 is no step and is refused unless the
    // table holds it.
    const bool isOverdrawStep =
        preset >= FIRST_OVERDRAW_PRESET && preset < FIRST_OVERDRAW_PRESET + OVERDRAW_STEP_COUNT;
    if (found == mRenderStatePresets.end() && !isOverdrawStep)
        return false;
    // Without a device there is nothing to send to; the number is still known.
    if (!pDevice)
        return true;
    // The table is asked first, and only a number missing from it is turned into a step, so 312
    // becomes step 2. The check above has already ruled out numbers that are neither.
    if (found != mRenderStatePresets.end())
        SendPreset(pDevice.Get(), found->second);
    else
        SendOverdrawStep(pDevice.Get(), preset - FIRST_OVERDRAW_PRESET);
    return true;
}
