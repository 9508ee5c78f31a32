/*
 * Copies the game's constants from a data table into the global variables, where each is stored as
 * text. LoadConsts walks three fixed lists and, between them, builds the entry names of player
 * colours, sunlight and interface colours at run time. All of them pass through one CConstWriter,
 * which reads through GetTableValue or GetTableColor and sets the variable. A default goes with
 * every read, so a null table still yields a full set of constants. Without the global variables
 * the values are read but stored nowhere.
 */
#include "game/shell/consts/GameConsts.h"

#include <cstdint>
#include <variant>
#include <vector>

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "kavio/IDataTable.h"
#include "kavio/IGlobalVars.h"

namespace {

// The longest text a string constant keeps.
constexpr int STRING_CONST_SIZE = 2048;

// A colour's default, told apart from an int's by its type.
struct SColor {
    // Alpha is the highest byte, then red, green and blue: 0x20404060 has alpha 0x20 and blue
    // 0x60.
    uint32_t argb;
};

// One constant: where it stands in the table, what it is when absent, and the variable that
// receives it.
struct SConst {
    const char* row;
    const char* entry;
    // The type held here chooses both the table read and the text format, so 1 and 1.0f are not
    // interchangeable: the first is read as an integer, the second as a floating-point number.
    std::variant<int, float, const char*, SColor> defaultValue;
    // Spelled out because it does not always follow from row and entry: "Scene" with "FadeOutTime"
    // goes to "Scene.FadeOut.Time", and "UI" with "BlinkTime" to plain "BlinkTime".
    const char* variable;
};

// These names become part of table entries and variable names alike, so a changed spelling changes
// both.
const char* const SEASONS[] = {"Summer", "Winter", "Africa"};

// The constants read before the player colours.
const SConst FIRST_CONSTS[] = {
    {"Scenario", "Reincarnation", 0.5f, "Scenario.Reincarnation"},
    {"Sound", "ListenerDistance", 0.0f, "Sound.Listener.Distance"},
    {"Sound", "RolloffFactor", 1.0f, "Sound.RolloffFactor"},
    {"Sound", "MinDistance", 1.0f, "Sound.MinDistance"},
    {"Sound", "SFXMasterVolume", 1.0f, "Sound.SFXMasterVolume"},
    {"Sound", "StreamMasterVolume", 1.0f, "Sound.StreamMasterVolume"},
    {"Sound", "EnableSFX", 1, "Sound.EnableSFX"},
    {"Sound", "EnableStream", 1.0f, "Sound.EnableStream"},
    {"Sound", "TimeToFade", 5000, "Sound.TimeToFade"},
    {"Scene", "Haze.Enable", 1, "Scene.Haze.Enable"},
    {"Scene", "Haze.TopColor.A", 36, "Scene.Haze.TopColor.A"},
    {"Scene", "Haze.TopColor.R", 0, "Scene.Haze.TopColor.R"},
    {"Scene", "Haze.TopColor.G", 174, "Scene.Haze.TopColor.G"},
    {"Scene", "Haze.TopColor.B", 242, "Scene.Haze.TopColor.B"},
    {"Scene", "Haze.BottomColor.A", 36, "Scene.Haze.BottomColor.A"},
    {"Scene", "Haze.BottomColor.R", 0, "Scene.Haze.BottomColor.R"},
    {"Scene", "Haze.BottomColor.G", 174, "Scene.Haze.BottomColor.G"},
    {"Scene", "Haze.BottomColor.B", 242, "Scene.Haze.BottomColor.B"},
    {"Scene", "Haze.Height", 1.0f / 3.0f, "Scene.Haze.Height"},
    {"Scene", "GunTrace.Color.A", 255, "Scene.GunTrace.Color.A"},
    {"Scene", "GunTrace.Color.R", 255, "Scene.GunTrace.Color.R"},
    {"Scene", "GunTrace.Color.G", 64, "Scene.GunTrace.Color.G"},
    {"Scene", "GunTrace.Color.B", 0, "Scene.GunTrace.Color.B"},
    {"Scene", "GunTrace.ProbabilityCoeff", 1.0f, "Scene.GunTrace.ProbabilityCoeff"},
    {"Scene", "GunTrace.SpeedCoeff", 1.0f, "Scene.GunTrace.SpeedCoeff"},
    {"Scene", "GunTrace.Length", 0.33f, "Scene.GunTrace.Length"},
    {"Scene", "FadeOutTime", 1000, "Scene.FadeOut.Time"},
};

// The weather and interface timing constants after the player colours.
const SConst WEATHER_CONSTS[] = {
    {"AI", "Weather.TimeToFadeOff", 5.0f, "AI.Weather.TimeToFadeOff"},
    {"Scene", "Weather.Rain.Height", 300.0f, "Scene.Weather.Rain.Height"},
    {"Scene", "Weather.Rain.Density", 1000, "Scene.Weather.Rain.Density"},
    {"Scene", "Weather.Rain.Direction.x", 0.01f, "Scene.Weather.Rain.Direction.x"},
    {"Scene", "Weather.Rain.Direction.y", 0.01f, "Scene.Weather.Rain.Direction.y"},
    {"Scene", "Weather.Rain.Direction.z", -0.7f, "Scene.Weather.Rain.Direction.z"},
    {"Scene", "Weather.Rain.TopColor", SColor{0x20404060}, "Scene.Weather.Rain.TopColor"},
    {"Scene", "Weather.Rain.BottomColor", SColor{0x40404060}, "Scene.Weather.Rain.BottomColor"},
    {"Scene", "Weather.Snow.MinDensity", 300, "Scene.Weather.Snow.MinDensity"},
    {"Scene", "Weather.Snow.MaxDensity", 3000, "Scene.Weather.Snow.MaxDensity"},
    {"Scene", "Weather.Snow.Height", 500.0f, "Scene.Weather.Snow.Height"},
    {"Scene", "Weather.Snow.FallingSpeed", 0.05f, "Scene.Weather.Snow.FallingSpeed"},
    {"Scene", "Weather.Snow.Amplitude", 0.05f, "Scene.Weather.Snow.Amplitude"},
    {"Scene", "Weather.Snow.Frequency", 0.003f, "Scene.Weather.Snow.Frequency"},
    {"Scene", "Weather.Snow.Color", SColor{0xFFFFFFFF}, "Scene.Weather.Snow.Color"},
    {"Scene", "Weather.Sand.Height", 300.0f, "Scene.Weather.Sand.Height"},
    {"Scene", "Weather.Sand.Density", 2000, "Scene.Weather.Sand.Density"},
    {"Scene", "Weather.Sand.ConeRadius", 70.0f, "Scene.Weather.Sand.ConeRadius"},
    {"Scene", "Weather.Sand.Amplitude", 0.01f, "Scene.Weather.Sand.Amplitude"},
    {"Scene", "Weather.Sand.Frequency", 0.001f, "Scene.Weather.Sand.Frequency"},
    {"Scene", "Weather.Sand.Speed", 10.0f, "Scene.Weather.Sand.Speed"},
    {"Scene", "Weather.Sand.ConeSpeed", 0.1f, "Scene.Weather.Sand.ConeSpeed"},
    {"Scene", "Weather.Sand.Wind.x", -0.01f, "Scene.Weather.Sand.Wind.x"},
    {"Scene", "Weather.Sand.Wind.y", -0.01f, "Scene.Weather.Sand.Wind.y"},
    {"Scene", "Weather.Sand.Wind.z", 0.0f, "Scene.Weather.Sand.Wind.z"},
    {"Scene", "ToolTipTime.Show", 1000, "Scene.ToolTipTime.Show"},
    {"Scene", "ToolTipTime.Hide", 10000, "Scene.ToolTipTime.Hide"},
    {"Scene", "InfantryIdle.Interval", 10000, "Scene.InfantryIdle.Interval"},
    {"Scene", "InfantryIdle.Random", 5000, "Scene.InfantryIdle.Random"},
};

// The world and interface constants read last.
const SConst LAST_CONSTS[] = {
    {"World", "FPSAveragePeriod", 5000, "World.FPSAveragePeriod"},
    {"World", "MinRotateRadius", 30.0f, "World.MinRotateRadius"},
    {"World", "ReincarnateProbability", 0.5f, "World.ReincarnateProbability"},
    {"World", "Actions.User.Priority", "", "World.Actions.User.Priority"},
    {"World", "Actions.Special.Priority", "", "World.Actions.Special.Priority"},
    {"UI", "TextAnimTime", 5000, "UI.TextAnimTime"},
    {"UI", "InterMissionStreamSound", "", "InterMissionStreamSound"},
    {"UI", "CreditsStreamSound", "", "CreditsStreamSound"},
    {"UI", "BlinkTime", 2000, "BlinkTime"},
    {"UI", "BlinkSubTime", 200, "BlinkSubTime"},
    {"UI", "BlinkColor0", static_cast<int>(0xFFFF0000), "BlinkColor0"},
    {"UI", "BlinkColor1", static_cast<int>(0xFFFF0000), "BlinkColor1"},
};

// Eleven numbers for each season, 33 variables for the three, such as
// "Scene.SunLight.Winter.Ambient.R".
const char* const SUNLIGHT_NAMES[] = {"Ambient.A",   "Ambient.R",   "Ambient.G",  "Ambient.B",
                                      "Diffuse.A",   "Diffuse.R",   "Diffuse.G",  "Diffuse.B",
                                      "Direction.X", "Direction.Y", "Direction.Z"};

// The interface colours of a season: nullptr as the group stands for the season.
const struct {
    // A fixed group such as "ToolTip" takes the season's place in the entry name, so its colour is
    // the same in all seasons.
    const char* group;
    const char* name;
} INTERFACE_COLORS[] = {
    {nullptr, "Text.Objectives.Received"},
    {nullptr, "Text.Objectives.Completed"},
    {nullptr, "Text.Objectives.Failed"},
    {nullptr, "Text.Information"},
    {nullptr, "Text.Chat"},
    {nullptr, "Text.ChatAllies"},
    {nullptr, "Text.Default"},
    {nullptr, "FlashFire"},
    {nullptr, "FlashExplode"},
    {nullptr, "LevelUp"},
    {"ToolTip", "Mission"},
    {"ToolTip", "InterMission"},
    {"ObjMap", "InterMission"},
    {nullptr, "Markup.Arrow"},
    {nullptr, "Markup.Circle"},
};

// Defaults in the order alpha, red, green, blue: opaque black, grey, cyan and red.
constexpr uint32_t PLAYER_COLOR = 0xFF000000;
constexpr uint32_t NEUTRAL_COLOR = 0xFF808080;
constexpr uint32_t ALLIED_COLOR = 0xFF00FFFF;
constexpr uint32_t ENEMY_COLOR = 0xFFFF0000;
// Allied and enemy colours are both numbered from 1 up to and including this, which makes 30
// entries beside "Player" and "Neutral".
constexpr int NUMBERED_PLAYERS = 15;
// Every byte of an interface colour defaults to 255.
constexpr uint32_t INTERFACE_COLOR = 0xFFFFFFFF;

// Joins the source table to the target variables for the length of one load. It keeps plain
// pointers and takes no reference, so the table must outlive it; LoadConsts has it as a local for
// that reason.
class CConstWriter {
public:
    // The table may be null, which the reading functions answer with the defaults; the variables
    // are looked up once for the whole load.
    explicit CConstWriter(IDataTable* table)
        : pTable(table), pVars(FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)) {}

    void Set(const std::string& variable, const char* value) const {
        if (pVars != nullptr)
            pVars->SetVar(variable.c_str(), value);
    }

    // Tries the default's types in turn. The variant has four alternatives, so after int, float
    // and text only a colour is left and the last std::get finds it. With no table, "TimeToFade"
    // is written as "5000" and the haze height, one third, as "0.333333", since %g keeps six
    // significant digits.
    void Write(const SConst& constant) const {
        if (const int* value = std::get_if<int>(&constant.defaultValue))
            Set(constant.variable,
                FormatString("%d", GetTableValue(pTable, constant.row, constant.entry, *value)).c_str());
        else if (const float* value = std::get_if<float>(&constant.defaultValue))
            Set(constant.variable,
                FormatString("%g", GetTableValue(pTable, constant.row, constant.entry, *value)).c_str());
        else if (const auto* value = std::get_if<const char*>(&constant.defaultValue))
            Set(constant.variable, GetTableValue(pTable, constant.row, constant.entry, *value).c_str());
        else
            WriteColor(constant.row, constant.entry, std::get<SColor>(constant.defaultValue).argb,
                       constant.variable);
    }

    void WriteColor(const char* row, const std::string& entry, uint32_t defaultColor,
                    const std::string& variable) const {
        const uint32_t color = GetTableColor(pTable, row, entry, defaultColor);
        // The 32 bits are written as a signed decimal: opaque red, 0xFFFF0000, becomes "-65536"
        // and opaque white "-1". The blink colours, held as int defaults, come out in the same
        // form, so readers must take the number as signed.
        Set(variable, FormatString("%d", static_cast<int32_t>(color)).c_str());
    }

    // For WriteSunlight, whose names are put together at run time and do not fit the fixed
    // pointers of SConst.
    IDataTable* Table() const { return pTable; }

private:
    IDataTable* pTable;
    IGlobalVars* pVars;
};

void WritePlayerColors(const CConstWriter& writer) {
    std::vector<std::pair<std::string, uint32_t>> colors = {{"Player", PLAYER_COLOR},
                                                            {"Neutral", NEUTRAL_COLOR}};
    for (int n = 1; n <= NUMBERED_PLAYERS; ++n) {
        // For n = 3 this adds "Allied3", and the next line "Enemy3".
        colors.emplace_back(FormatString("Allied%d", n), ALLIED_COLOR);
        colors.emplace_back(FormatString("Enemy%d", n), ENEMY_COLOR);
    }
    for (const auto& [name, defaultColor] : colors) {
        // "Allied3" is read from row "Scene" as "PlayerColors.Allied3" with a channel suffix, and
        // lands in "Scene.PlayerColors.Allied3" as one number.
        const std::string entry = "PlayerColors." + name;
        writer.WriteColor("Scene", entry, defaultColor, "Scene." + entry);
    }
}

void WriteSunlight(const CConstWriter& writer) {
    for (const char* season : SEASONS) {
        for (const char* name : SUNLIGHT_NAMES) {
            const std::string entry = std::string("SunLight.") + season + "." + name;
            // Every sunlight number defaults to 1, the direction's three parts included.
            const float value = GetTableValue(writer.Table(), "Scene", entry.c_str(), 1.0f);
            writer.Set("Scene." + entry, FormatString("%g", value).c_str());
        }
    }
}

void WriteInterfaceColors(const CConstWriter& writer) {
    for (const char* season : SEASONS) {
        for (const auto& color : INTERFACE_COLORS) {
            // With no group, winter's "Text.Chat" is read from "Colors.Winter.Text.Chat" and
            // written to "Scene.Colors.Winter.Text.Chat.Color". An entry with a group gives the
            // same name in each season's pass, so its variable is set again from the same table
            // entry.
            const std::string entry =
                std::string("Colors.") + (color.group != nullptr ? color.group : season) + "." + color.name;
            writer.WriteColor("Scene", entry, INTERFACE_COLOR, "Scene." + entry + ".Color");
        }
    }
}

}  // namespace

// The type of the default picks the overload: 1 comes here, 1.0f goes to the float version and a
// text to the string one.
int GetTableValue(IDataTable* table, const char* row, const char* entry, int defaultValue) {
    return table != nullptr ? table->GetInt(row, entry, defaultValue) : defaultValue;
}

float GetTableValue(IDataTable* table, const char* row, const char* entry, float defaultValue) {
    // The table reads in double precision; the result is narrowed to the float the constants are
    // kept in.
    return table != nullptr ? static_cast<float>(table->GetDouble(row, entry, defaultValue)) : defaultValue;
}

std::string GetTableValue(IDataTable* table, const char* row, const char* entry, const char* defaultValue) {
    // The default must not be null, as a std::string is made from it.
    if (table == nullptr)
        return defaultValue;
    // Room for the table to write the text in. It lives until the returned string has been built,
    // so nothing handed back points into it.
    std::vector<char> buffer(STRING_CONST_SIZE);
    return table->GetString(row, entry, defaultValue, buffer.data(), STRING_CONST_SIZE);
}

uint32_t GetTableColor(IDataTable* table, const char* row, const std::string& entry, uint32_t defaultColor) {
    // Alpha, red, green, blue, highest byte first. A value beyond its byte is
    // cut to it rather than spilling into its neighbours.
    static constexpr struct {
        const char* suffix;
        // How far the channel's byte lies from the lowest one; the same shift takes the default
        // apart and puts the result together.
        int shift;
    } channels[] = {{".A", 24}, {".R", 16}, {".G", 8}, {".B", 0}};
    uint32_t color = 0;
    for (const auto& channel : channels) {
        // Each channel falls back to its own byte of the default, so a table may give just some of
        // the four.
        const int defaultByte = static_cast<int>((defaultColor >> channel.shift) & 0xFF);
        const int value = GetTableValue(table, row, (entry + channel.suffix).c_str(), defaultByte);
        // With the default 0x20404060 and a table holding 300 for ".R" alone, 300 is 0x12C, its
        // low byte 0x2C is kept, and the colour is 0x202C4060. A value of -1 gives 255.
        color |= (static_cast<uint32_t>(value) & 0xFF) << channel.shift;
    }
    return color;
}

// Writes every constant on each call, defaults included, so a later load replaces values set by an
// earlier one even where its table lacks the entry.
void LoadConsts(IDataTable* table) {
    const CConstWriter writer(table);
    for (const SConst& constant : FIRST_CONSTS)
        writer.Write(constant);
    WritePlayerColors(writer);
    for (const SConst& constant : WEATHER_CONSTS)
        writer.Write(constant);
    WriteSunlight(writer);
    WriteInterfaceColors(writer);
    for (const SConst& constant : LAST_CONSTS)
        writer.Write(constant);
}
