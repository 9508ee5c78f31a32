/*
 * Checks how LoadConsts turns a table of constants into global variables, and which defaults it
 * uses for what the table lacks. A test writes XML, by hand or with CConstsFile; the fixture's
 * Load passes it through a memory stream and an XML table to LoadConsts, and Var reads the
 * resulting texts back. PlainEntries and ColorEntries pair the entries of the file with their
 * variables, and both the empty and the full file are checked against them. The variables live in
 * a registry shared by the program, so the fixture clears it around each test.
 */
#include "game/shell/consts/GameConsts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "kavio/IDataTable.h"
#include "kavio/IGlobalVars.h"
#include "kavio/xml/DataTableXML.h"
#include "tests/support/MemoryStreams.h"

namespace {

// An entry of the constants file, as the file's author would write it: the
// row, the dotted entry, a value that is no default, and the variable it
// must reach with the text the value becomes.
struct SFileEntry {
    // The element directly below the root that holds the entry.
    std::string row;
    // Path below the row: the parts before the last dot are nested elements and the last part is
    // an attribute, as CConstsFile::Add writes them.
    std::string entry;
    std::string value;
    // Not always row plus entry. FadeOutTime of Scene arrives as Scene.FadeOut.Time, and BlinkTime
    // of UI arrives with no prefix at all, so the name is spelled out for each entry.
    std::string variable;
    // Equal to `value` throughout PlainEntries, because the numbers there are written in the form
    // in which they are read back.
    std::string text;
};

// Every constant of the file that is read as one value.
std::vector<SFileEntry> PlainEntries() {
    // Each row holds its own expected name and text, so an entry wired to the wrong variable shows
    // up in the full file test. A new constant needs a row here to be covered by that test and by
    // the check for missing variables.
    std::vector<SFileEntry> entries = {
        {"Scenario", "Reincarnation", "0.25", "Scenario.Reincarnation", "0.25"},
        {"Sound", "ListenerDistance", "3.5", "Sound.Listener.Distance", "3.5"},
        {"Sound", "RolloffFactor", "2", "Sound.RolloffFactor", "2"},
        {"Sound", "MinDistance", "4", "Sound.MinDistance", "4"},
        {"Sound", "SFXMasterVolume", "0.5", "Sound.SFXMasterVolume", "0.5"},
        {"Sound", "StreamMasterVolume", "0.75", "Sound.StreamMasterVolume", "0.75"},
        {"Sound", "EnableSFX", "0", "Sound.EnableSFX", "0"},
        {"Sound", "EnableStream", "2.5", "Sound.EnableStream", "2.5"},
        {"Sound", "TimeToFade", "100", "Sound.TimeToFade", "100"},
        {"Scene", "Haze.Enable", "0", "Scene.Haze.Enable", "0"},
        {"Scene", "Haze.TopColor.A", "1", "Scene.Haze.TopColor.A", "1"},
        {"Scene", "Haze.TopColor.R", "2", "Scene.Haze.TopColor.R", "2"},
        {"Scene", "Haze.TopColor.G", "3", "Scene.Haze.TopColor.G", "3"},
        {"Scene", "Haze.TopColor.B", "4", "Scene.Haze.TopColor.B", "4"},
        {"Scene", "Haze.BottomColor.A", "5", "Scene.Haze.BottomColor.A", "5"},
        {"Scene", "Haze.BottomColor.R", "6", "Scene.Haze.BottomColor.R", "6"},
        {"Scene", "Haze.BottomColor.G", "7", "Scene.Haze.BottomColor.G", "7"},
        {"Scene", "Haze.BottomColor.B", "8", "Scene.Haze.BottomColor.B", "8"},
        {"Scene", "Haze.Height", "0.125", "Scene.Haze.Height", "0.125"},
        {"Scene", "GunTrace.Color.A", "9", "Scene.GunTrace.Color.A", "9"},
        {"Scene", "GunTrace.Color.R", "10", "Scene.GunTrace.Color.R", "10"},
        {"Scene", "GunTrace.Color.G", "11", "Scene.GunTrace.Color.G", "11"},
        {"Scene", "GunTrace.Color.B", "12", "Scene.GunTrace.Color.B", "12"},
        {"Scene", "GunTrace.ProbabilityCoeff", "1.5", "Scene.GunTrace.ProbabilityCoeff", "1.5"},
        {"Scene", "GunTrace.SpeedCoeff", "2.5", "Scene.GunTrace.SpeedCoeff", "2.5"},
        {"Scene", "GunTrace.Length", "0.5", "Scene.GunTrace.Length", "0.5"},
        {"Scene", "FadeOutTime", "77", "Scene.FadeOut.Time", "77"},
        {"AI", "Weather.TimeToFadeOff", "6", "AI.Weather.TimeToFadeOff", "6"},
        {"Scene", "Weather.Rain.Height", "301", "Scene.Weather.Rain.Height", "301"},
        {"Scene", "Weather.Rain.Density", "1001", "Scene.Weather.Rain.Density", "1001"},
        {"Scene", "Weather.Rain.Direction.x", "0.5", "Scene.Weather.Rain.Direction.x", "0.5"},
        {"Scene", "Weather.Rain.Direction.y", "0.25", "Scene.Weather.Rain.Direction.y", "0.25"},
        {"Scene", "Weather.Rain.Direction.z", "-0.5", "Scene.Weather.Rain.Direction.z", "-0.5"},
        {"Scene", "Weather.Snow.MinDensity", "301", "Scene.Weather.Snow.MinDensity", "301"},
        {"Scene", "Weather.Snow.MaxDensity", "3001", "Scene.Weather.Snow.MaxDensity", "3001"},
        {"Scene", "Weather.Snow.Height", "501", "Scene.Weather.Snow.Height", "501"},
        {"Scene", "Weather.Snow.FallingSpeed", "0.5", "Scene.Weather.Snow.FallingSpeed", "0.5"},
        {"Scene", "Weather.Snow.Amplitude", "0.75", "Scene.Weather.Snow.Amplitude", "0.75"},
        {"Scene", "Weather.Snow.Frequency", "0.25", "Scene.Weather.Snow.Frequency", "0.25"},
        {"Scene", "Weather.Sand.Height", "302", "Scene.Weather.Sand.Height", "302"},
        {"Scene", "Weather.Sand.Density", "2002", "Scene.Weather.Sand.Density", "2002"},
        {"Scene", "Weather.Sand.ConeRadius", "71", "Scene.Weather.Sand.ConeRadius", "71"},
        {"Scene", "Weather.Sand.Amplitude", "0.5", "Scene.Weather.Sand.Amplitude", "0.5"},
        {"Scene", "Weather.Sand.Frequency", "0.25", "Scene.Weather.Sand.Frequency", "0.25"},
        {"Scene", "Weather.Sand.Speed", "11", "Scene.Weather.Sand.Speed", "11"},
        {"Scene", "Weather.Sand.ConeSpeed", "0.5", "Scene.Weather.Sand.ConeSpeed", "0.5"},
        {"Scene", "Weather.Sand.Wind.x", "1", "Scene.Weather.Sand.Wind.x", "1"},
        {"Scene", "Weather.Sand.Wind.y", "2", "Scene.Weather.Sand.Wind.y", "2"},
        {"Scene", "Weather.Sand.Wind.z", "3", "Scene.Weather.Sand.Wind.z", "3"},
        {"Scene", "ToolTipTime.Show", "1001", "Scene.ToolTipTime.Show", "1001"},
        {"Scene", "ToolTipTime.Hide", "10001", "Scene.ToolTipTime.Hide", "10001"},
        {"Scene", "InfantryIdle.Interval", "10002", "Scene.InfantryIdle.Interval", "10002"},
        {"Scene", "InfantryIdle.Random", "5002", "Scene.InfantryIdle.Random", "5002"},
        {"World", "FPSAveragePeriod", "5001", "World.FPSAveragePeriod", "5001"},
        {"World", "MinRotateRadius", "31", "World.MinRotateRadius", "31"},
        {"World", "ReincarnateProbability", "0.75", "World.ReincarnateProbability", "0.75"},
        {"World", "Actions.User.Priority", "move;fire", "World.Actions.User.Priority", "move;fire"},
        {"World", "Actions.Special.Priority", "hide", "World.Actions.Special.Priority", "hide"},
        {"UI", "TextAnimTime", "5001", "UI.TextAnimTime", "5001"},
        {"UI", "InterMissionStreamSound", "music\\inter", "InterMissionStreamSound", "music\\inter"},
        {"UI", "CreditsStreamSound", "music\\credits", "CreditsStreamSound", "music\\credits"},
        {"UI", "BlinkTime", "2001", "BlinkTime", "2001"},
        {"UI", "BlinkSubTime", "201", "BlinkSubTime", "201"},
        {"UI", "BlinkColor0", "16", "BlinkColor0", "16"},
        {"UI", "BlinkColor1", "17", "BlinkColor1", "17"},
    };
    // Numbers the sunlight entries across all seasons, so no two of them share a value and a
    // mix-up of seasons or channels is noticed.
    int sunlight = 0;
    for (const char* season : {"Summer", "Winter", "Africa"}) {
        // Eleven names for three seasons give 33 entries, from 1.5 for SunLight.Summer.Ambient.A
        // to 33.5 for SunLight.Africa.Direction.Z. The half also shows that the fraction survives.
        for (const char* name : {"Ambient.A", "Ambient.R", "Ambient.G", "Ambient.B", "Diffuse.A", "Diffuse.R",
                                 "Diffuse.G", "Diffuse.B", "Direction.X", "Direction.Y", "Direction.Z"}) {
            const std::string entry = std::string("SunLight.") + season + "." + name;
            const std::string value = std::to_string(++sunlight) + ".5";
            entries.push_back({"Scene", entry, value, "Scene." + entry, value});
        }
    }
    return entries;
}

// Every colour of the file: its entry (without the channel) and variable.
std::vector<std::pair<std::string, std::string>> ColorEntries() {
    // Collects 74 colours: 32 for players, 3 for weather, 36 for the seasons and 3 shared ones.
    // The order is the same on every call, which the full file test relies on.
    std::vector<std::pair<std::string, std::string>> colors;
    std::vector<std::string> players = {"Player", "Neutral"};
    // Numbering starts at 1 and includes 15, giving Allied1 to Allied15 and Enemy1 to Enemy15.
    for (int n = 1; n <= 15; ++n) {
        players.push_back("Allied" + std::to_string(n));
        players.push_back("Enemy" + std::to_string(n));
    }
    for (const std::string& player : players)
        colors.emplace_back("PlayerColors." + player, "Scene.PlayerColors." + player);
    // Weather and player colours keep the entry as the variable's name after "Scene.", while the
    // colours below also gain ".Color" at the end.
    for (const char* weather : {"Weather.Rain.TopColor", "Weather.Rain.BottomColor", "Weather.Snow.Color"})
        colors.emplace_back(weather, std::string("Scene.") + weather);
    for (const char* season : {"Summer", "Winter", "Africa"}) {
        for (const char* name :
             {"Text.Objectives.Received", "Text.Objectives.Completed", "Text.Objectives.Failed",
              "Text.Information", "Text.Chat", "Text.ChatAllies", "Text.Default", "FlashFire", "FlashExplode",
              "LevelUp", "Markup.Arrow", "Markup.Circle"}) {
            // For example, Colors.Winter.Text.Chat in the file becomes
            // Scene.Colors.Winter.Text.Chat.Color.
            const std::string entry = std::string("Colors.") + season + "." + name;
            colors.emplace_back(entry, "Scene." + entry + ".Color");
        }
    }
    // These three have no season in their path, so each is listed once.
    for (const char* shared :
         {"Colors.ToolTip.Mission", "Colors.ToolTip.InterMission", "Colors.ObjMap.InterMission"})
        colors.emplace_back(shared, std::string("Scene.") + shared + ".Color");
    return colors;
}

// The XML of a constants file: each dotted entry as nested elements, the last
// part as an attribute.
class CConstsFile {
public:
    // Walks down from the row, creating elements as needed and reusing those already there, so
    // entries with a common beginning share one element. Adding Haze.TopColor.A with value 1 to
    // Scene goes to Haze, then TopColor, and sets A="1" there. An entry without a dot becomes an
    // attribute of the row itself, and adding the same entry twice keeps the later value.
    void Add(const std::string& row, const std::string& entry, const std::string& value) {
        SNode* node = &mRows[row];
        size_t start = 0;
        // `start` always stands just past the last dot handled, so when the loop ends the rest of
        // the entry is the attribute's name.
        for (size_t dot = entry.find('.'); dot != std::string::npos; dot = entry.find('.', start)) {
            node = &node->children[entry.substr(start, dot - start)];
            start = dot + 1;
        }
        node->attributes[entry.substr(start)] = value;
    }

    // Rows come out sorted by name, as the map keeps them, and not in the order they were added.
    // With nothing added the result is a root element without rows.
    std::string Text() const {
        std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<base>";
        for (const auto& [name, node] : mRows)
            Write(name, node, text);
        return text + "</base>\n";
    }

private:
    // Children and attributes are kept apart because attributes must be written inside the start
    // tag, before any child.
    struct SNode {
        std::map<std::string, SNode> children;
        std::map<std::string, std::string> attributes;
    };

    // Writes the element and then its children, depth first, onto the end of `text`. Sound with
    // two entries becomes <Sound EnableSFX="2.5" EnableStream="2.5"></Sound>. Names and values go
    // in unescaped, so they must not contain quotes, ampersands or angle brackets.
    static void Write(const std::string& name, const SNode& node, std::string& text) {
        text += "<" + name;
        for (const auto& [attribute, value] : node.attributes)
            text += " " + attribute + "=\"" + value + "\"";
        text += ">";
        for (const auto& [child, inner] : node.children)
            Write(child, inner, text);
        text += "</" + name + ">";
    }

    std::map<std::string, SNode> mRows;
};

class GameConstsTest : public ::testing::Test {
protected:
    // Variables left from before would hide one that LoadConsts fails to set, so each test starts
    // from a cleared registry.
    void SetUp() override {
        pVars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
        ASSERT_NE(pVars, nullptr);
        pVars->RemoveVarsByPrefix("");
    }
    void TearDown() override { pVars->RemoveVarsByPrefix(""); }

    // The root name "base" must match the one that CConstsFile and EMPTY_FILE write. Stream and
    // table are both held until LoadConsts has returned.
    void Load(const std::string& xml) {
        CRefPtr<IDataStream> stream = MemoryStream(xml);
        CRefPtr<IDataTable> table = CreateDataTableXML(stream, "base");
        LoadConsts(table);
    }

    // A missing variable needs a text of its own, because the empty string is a proper default for
    // some constants, such as CreditsStreamSound.
    std::string Var(const std::string& name) const {
        const char* value = pVars->GetVar(name.c_str());
        return value != nullptr ? value : "<missing>";
    }

    // Found anew in SetUp and not owned by the fixture.
    IGlobalVars* pVars = nullptr;
};

// A well-formed file whose root has no rows, so every constant must fall back to its default.
const char* const EMPTY_FILE = "<?xml version=\"1.0\"?>\n<base/>\n";

TEST_F(GameConstsTest, AnEmptyFileDefinesEveryVariableWithItsDefault) {
    Load(EMPTY_FILE);
    // Colours appear as signed decimal numbers of 32 bits with alpha in the top byte: -16777216 is
    // 0xFF000000, -8355712 is 0xFF808080 and -65536 is 0xFFFF0000. Where alpha is below 128 the
    // number is positive, as in 541081696, which is 0x20404060. Fractions are cut to six digits,
    // hence 0.333333.
    const std::pair<const char*, const char*> CASES[] = {
        {"Scenario.Reincarnation", "0.5"},
        {"Sound.Listener.Distance", "0"},
        {"Sound.EnableSFX", "1"},
        {"Sound.EnableStream", "1"},
        {"Sound.TimeToFade", "5000"},
        {"Scene.Haze.TopColor.B", "242"},
        {"Scene.Haze.BottomColor.G", "174"},
        {"Scene.Haze.Height", "0.333333"},
        {"Scene.GunTrace.Color.G", "64"},
        {"Scene.GunTrace.Length", "0.33"},
        {"Scene.FadeOut.Time", "1000"},
        {"Scene.PlayerColors.Player", "-16777216"},
        {"Scene.PlayerColors.Neutral", "-8355712"},
        {"Scene.PlayerColors.Allied1", "-16711681"},
        {"Scene.PlayerColors.Enemy3", "-65536"},
        {"Scene.PlayerColors.Enemy15", "-65536"},
        {"AI.Weather.TimeToFadeOff", "5"},
        {"Scene.Weather.Rain.Direction.z", "-0.7"},
        {"Scene.Weather.Rain.TopColor", "541081696"},
        {"Scene.Weather.Rain.BottomColor", "1077952608"},
        {"Scene.Weather.Snow.Color", "-1"},
        {"Scene.Weather.Snow.Frequency", "0.003"},
        {"Scene.Weather.Sand.Wind.z", "0"},
        {"Scene.SunLight.Africa.Direction.Z", "1"},
        {"Scene.Colors.Summer.Text.Chat.Color", "-1"},
        {"Scene.Colors.ToolTip.InterMission.Color", "-1"},
        {"Scene.Colors.ObjMap.InterMission.Color", "-1"},
        {"World.MinRotateRadius", "30"},
        {"World.Actions.User.Priority", ""},
        {"UI.TextAnimTime", "5000"},
        {"CreditsStreamSound", ""},
        {"BlinkSubTime", "200"},
        {"BlinkColor0", "-65536"},
        {"BlinkColor1", "-65536"},
    };
    for (const auto& [name, value] : CASES)
        EXPECT_EQ(Var(name), value) << name;
    // Every constant of the file, and nothing else, has its variable.
    for (const SFileEntry& entry : PlainEntries())
        EXPECT_NE(Var(entry.variable), "<missing>") << entry.variable;
    // Only presence is checked here, as the table above gives the defaults of just some colours.
    for (const auto& [entry, variable] : ColorEntries())
        EXPECT_NE(Var(variable), "<missing>") << variable;
}

// A null table must behave like an empty file and still define the variables. One colour, one
// fraction and one text stand for the different kinds of constant.
TEST_F(GameConstsTest, NoTableGivesTheDefaultsToo) {
    LoadConsts(nullptr);
    EXPECT_EQ(Var("Scene.PlayerColors.Enemy3"), "-65536");
    EXPECT_EQ(Var("Scene.Haze.Height"), "0.333333");
    EXPECT_EQ(Var("InterMissionStreamSound"), "");
}

TEST_F(GameConstsTest, APartialFileKeepsTheDefaultsOfWhatItLacks) {
    CConstsFile file;
    // The same text goes to two constants of different type, so the two results below differ only
    // by how each is read.
    file.Add("Sound", "EnableStream", "2.5");
    file.Add("Sound", "EnableSFX", "2.5");
    // Only red is given. Alpha, green and blue keep their defaults from 0xFF808080, so the colour
    // becomes 0xFF008080.
    file.Add("Scene", "PlayerColors.Neutral.R", "0");
    // Two channels of one colour are changed, turning 0xFFFFFFFF into 0x00FFFF10. The Summer
    // colour of the same name must stay at its default, which shows that seasons do not affect
    // each other.
    file.Add("Scene", "Colors.Winter.Text.Chat.A", "0");
    file.Add("Scene", "Colors.Winter.Text.Chat.B", "16");
    // The blink colours are read as one whole number and not by channel: 16711935 is 0x00FF00FF
    // and is passed on unchanged.
    file.Add("UI", "BlinkColor0", "16711935");
    Load(file.Text());
    const std::pair<const char*, const char*> CASES[] = {
        // A float constant keeps its fraction; an int one reads the number's start.
        {"Sound.EnableStream", "2.5"},
        {"Sound.EnableSFX", "2"},
        {"Scene.PlayerColors.Neutral", "-16744320"},          // 0xFF008080
        {"Scene.Colors.Winter.Text.Chat.Color", "16776976"},  // 0x00FFFF10
        {"Scene.Colors.Summer.Text.Chat.Color", "-1"},
        {"BlinkColor0", "16711935"},
        {"BlinkColor1", "-65536"},
        {"Scene.Haze.Height", "0.333333"},
    };
    for (const auto& [name, value] : CASES)
        EXPECT_EQ(Var(name), value) << name;
}

// A channel beyond its byte would spill into the next channel up; each is
// kept to its own byte.
TEST_F(GameConstsTest, AChannelBeyondItsByteStaysInItsByte) {
    // Only the low eight bits of each channel count: 256 becomes 0x00, -1 becomes 0xFF and 511
    // becomes 0xFF. Alpha is not given and stays 0xFF, so the colour is 0xFF00FFFF. The values are
    // not clamped to the range, or 256 would give 0xFF.
    CConstsFile file;
    file.Add("Scene", "PlayerColors.Player.R", "256");
    file.Add("Scene", "PlayerColors.Player.G", "-1");
    file.Add("Scene", "PlayerColors.Player.B", "511");
    Load(file.Text());
    EXPECT_EQ(Var("Scene.PlayerColors.Player"), "-16711681");  // 0xFF00FFFF
}

TEST_F(GameConstsTest, AFullFileReachesEveryVariable) {
    CConstsFile file;
    for (const SFileEntry& entry : PlainEntries())
        file.Add(entry.row, entry.entry, entry.value);
    // Runs on across all colours, so neighbouring channels and colours get different values. The
    // first colour gets 1, 2, 3 and 4.
    int channel = 0;
    std::vector<std::string> colorTexts;
    for (const auto& [entry, variable] : ColorEntries()) {
        uint32_t color = 0;
        for (const char* suffix : {".A", ".R", ".G", ".B"}) {
            // The 74 colours need 296 channels, more than a byte can count, so the value returns
            // to 0 at the 256th and each one stays within its byte.
            const int value = ++channel % 256;
            file.Add("Scene", entry + suffix, std::to_string(value));
            // Alpha comes first and is shifted up three times, ending in the top byte. The
            // channels 1, 2, 3 and 4 give 0x01020304, expected as 16909060.
            color = (color << 8) | static_cast<uint32_t>(value);
        }
        // The variable holds a signed number, so a colour with alpha of 128 or more is expected as
        // a negative one. Weather.Rain.TopColor, the 33rd colour, gets 129 to 132, which is
        // 0x81828384 and reads -2122153084.
        colorTexts.push_back(std::to_string(static_cast<int32_t>(color)));
    }
    // All entries are loaded from one file in a single call, so a constant that overwrote the
    // variable of another would be caught by the loops below.
    Load(file.Text());
    for (const SFileEntry& entry : PlainEntries())
        EXPECT_EQ(Var(entry.variable), entry.text) << entry.variable;
    // The second call gives the colours in the same order as the first, so index i matches the
    // text stored for that colour above.
    const auto colors = ColorEntries();
    for (size_t i = 0; i < colors.size(); ++i)
        EXPECT_EQ(Var(colors[i].second), colorTexts[i]) << colors[i].second;
}

}  // namespace
