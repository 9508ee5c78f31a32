// The program run whole, as a player starts it, through the run fixture
// (tests/support/GameRunFixture.h).

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <unordered_map>
#include <vector>

#include "kavio/serial/ValueForms.h"
#include "tests/support/GameRunFixture.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int MOVIE_FRAMES = GAME_RUN_MOVIE_FRAMES;
// What a failed start or main loop leaves of 0xDEAD: a process ends with 8 bits.
constexpr int FAILED_RUN_STATUS = 0xDEAD & 0xFF;

const char* const TIMED_STEPS[] = {"random & cmd line", "resource system",    "consts table",
                                   "game system init",  "inspecting storage", "graphics init",
                                   "serialize config",  "options init"};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Where each step's time line stands in the output, npos when missing.
std::vector<size_t> TimedStepPositions(const std::string& output) {
    std::vector<size_t> positions;
    for (const char* step : TIMED_STEPS)
        positions.push_back(output.find(std::string("*** Time meter for \"") + step + "\" = "));
    return positions;
}

// The sample data shows the intro, exits through the program's exit
// command (whose movie plays too) and ends by itself: every start-up step
// timed, the summary printed, the modules unloaded and status 0.
TEST(GameRunTest, TheSampleDataRunsToTheEndAndShutsDown) {
    const CGameFixture fixture;
    // Left by an earlier run: each run starts its logs afresh.
    std::ofstream(fixture.Install() / "log.txt") << "old";
    std::ofstream(fixture.Install() / "error.txt") << "old";

    const SChildEnd end = fixture.Run({"-datadir" + fixture.Sample().string()});
    const std::string& output = end.written;
    ASSERT_FALSE(end.timedOut) << output;
    ASSERT_TRUE(end.exited) << output;
    EXPECT_EQ(end.exitCode, 0) << output;

    const std::vector<size_t> positions = TimedStepPositions(output);
    for (size_t i = 0; i < positions.size(); ++i) {
        ASSERT_NE(positions[i], std::string::npos) << TIMED_STEPS[i] << "\n" << output;
        if (i > 0) {
            EXPECT_GT(positions[i], positions[i - 1]) << TIMED_STEPS[i];
        }
    }
    EXPECT_NE(output.find("Game: data mounted from \"" + fixture.Sample().string() + "\\data\\*.pak\""),
              std::string::npos)
        << output;
    // The two object descriptions of the sample, and both movies played whole.
    std::smatch counts;
    ASSERT_TRUE(std::regex_search(
        output, counts,
        std::regex("Game: (\\d+) modules loaded, (\\d+) services created, (\\d+) object descriptions read")))
        << output;
    EXPECT_GE(std::stoi(counts[1]), 11);
    EXPECT_GE(std::stoi(counts[2]), 27);
    EXPECT_EQ(std::stoi(counts[3]), 2);
    std::smatch frames;
    ASSERT_TRUE(std::regex_search(output, frames, std::regex("Game: (\\d+) frames run\n"))) << output;
    EXPECT_GE(std::stoi(frames[1]), 2 * MOVIE_FRAMES);
    EXPECT_NE(output.find("Game: exit code 0x0\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Unloading module \"Kavio\""), std::string::npos) << output;

    EXPECT_FALSE(fs::exists(fixture.Install() / "log.txt"));
    EXPECT_FALSE(fs::exists(fixture.Install() / "error.txt"));
    // A clean end leaves the crash save empty; the database cache is written.
    ASSERT_TRUE(fs::exists(fixture.Install() / "saves" / "emergency.sav"));
    EXPECT_EQ(fs::file_size(fixture.Install() / "saves" / "emergency.sav"), 0u);
    EXPECT_TRUE(fs::exists(fixture.Sample() / "data" / "objects.gdb"));
}

// A screenshot as the image module writes it: an uncompressed 32-bit TGA,
// pixels blue, green, red, alpha. Empty when the file is not one.
struct STarga {
    int width = 0;
    int height = 0;
    bool topFirst = false;
    std::string pixels;

    // 0xRRGGBB of the pixel, counted from the top left corner.
    uint32_t At(int x, int y) const {
        const int row = topFirst ? y : height - 1 - y;
        const size_t at =
            (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        const auto byte = [&](size_t i) {
            return static_cast<uint32_t>(static_cast<unsigned char>(pixels[at + i]));
        };
        return byte(2) << 16 | byte(1) << 8 | byte(0);
    }
};

STarga ReadTarga(const std::string& bytes) {
    constexpr size_t HEADER = 18;
    STarga image;
    const auto byte = [&](size_t i) { return static_cast<int>(static_cast<unsigned char>(bytes[i])); };
    if (bytes.size() < HEADER || byte(1) != 0 || byte(2) != 2 || byte(16) != 32)
        return image;
    const int width = byte(12) | byte(13) << 8;
    const int height = byte(14) | byte(15) << 8;
    const size_t start = HEADER + static_cast<size_t>(byte(0));
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (bytes.size() < start + size)
        return image;
    image.width = width;
    image.height = height;
    image.topFirst = (byte(17) & 0x20) != 0;
    image.pixels = bytes.substr(start, size);
    return image;
}

// The stand-in player's colour of a frame's byte: three bits of red, three
// of green and two of blue, each level spread over 0..255.
uint32_t FrameColour(unsigned char frameByte) {
    const uint32_t red = (frameByte >> 5) * 255u / 7;
    const uint32_t green = (frameByte >> 2 & 7u) * 255u / 7;
    const uint32_t blue = (frameByte & 3u) * 255u / 3;
    return red << 16 | green << 8 | blue;
}

// Each channel within what a 16-bit screen keeps of it.
bool NearColour(uint32_t seen, uint32_t expected) {
    constexpr int TOLERANCE = 8;
    for (const int shift : {16, 8, 0}) {
        const int difference =
            static_cast<int>(seen >> shift & 0xFF) - static_cast<int>(expected >> shift & 0xFF);
        if (std::abs(difference) > TOLERANCE)
            return false;
    }
    return true;
}

// The intro, cut to the fixture's frames, ends on the movie's last frame, and
// the screenshot of it lands in the game folder (the install folder): five
// bands coloured from the bytes of the last frame and its neighbours round
// the movie, over a bar lit to the full width. The exit movie is not in the
// sample, so it is not shot.
TEST(GameRunTest, TheIntroEndsInAScreenshotOfItsLastFrame) {
    const CGameFixture fixture;
    const SChildEnd end = fixture.Run({"-datadir" + fixture.Sample().string()});
    ASSERT_FALSE(end.timedOut) << end.written;
    ASSERT_TRUE(end.exited) << end.written;
    EXPECT_EQ(end.exitCode, 0) << end.written;
    const fs::path shots = fixture.Install() / "screenshots";
    ASSERT_TRUE(fs::exists(shots / "shot0000.tga")) << end.written;
    EXPECT_EQ(std::distance(fs::directory_iterator(shots), fs::directory_iterator()), 1);

    const STarga shot = ReadTarga(ReadFile(shots / "shot0000.tga"));
    ASSERT_GE(shot.width, 64);
    ASSERT_GE(shot.height, 64);
    const std::string movie = ReadFile(SAMPLE_FOLDER / "source" / "movies" / "intro");
    ASSERT_GE(movie.size(), 3u);
    const int frames = static_cast<int>(movie.size());
    const int barTop = shot.height - shot.height / 16;
    const auto expectAt = [&](int x, int y, uint32_t colour, const std::string& what) {
        EXPECT_PRED2(NearColour, shot.At(x, y), colour) << what << " at " << x << "," << y;
    };
    for (int band = 0; band < 5; ++band) {
        // Frame n + band - 2 round the movie, for its last frame n.
        const int frame = (frames - 1 + band - 2 + frames) % frames;
        const uint32_t colour = FrameColour(static_cast<unsigned char>(movie[static_cast<size_t>(frame)]));
        const int left = shot.width * band / 5;
        const int right = shot.width * (band + 1) / 5;
        for (const int x : {left + 1, (left + right) / 2, right - 2}) {
            for (const int y : {1, barTop / 2, barTop - 2})
                expectAt(x, y, colour, "band " + std::to_string(band));
        }
    }
    for (const int x : {1, shot.width / 2, shot.width - 2}) {
        for (const int y : {barTop + 1, shot.height - 2})
            expectAt(x, y, 0xFFFFFF, "bar");
    }
}

// The sample's campaign, named for the stand-in screens, is played where the
// intro hands over to the menus: its chapter script hears of the chapter
// entered and of the first mission won, and reports the progress that the
// tracker recorded by then; the second mission is opened; the run still
// exits by itself. A campaign the data lacks is said so and changes nothing
// else.
TEST(GameRunTest, TheSampleCampaignIsPlayedThroughTheStandInScreens) {
    const std::string chapter = "scenarios\\custom\\chapters\\sample";
    const std::string first = "scenarios\\custom\\missions\\crossing";
    const std::string second = "scenarios\\custom\\missions\\depot";
    const struct {
        const char* name;
        const char* campaign;
        std::vector<std::string> lines;
    } CASES[] = {
        {"sample",
         "scenarios\\custom\\campaigns\\sample",
         {"****Debug LUA script: Chapter " + chapter + " visits 1\n",
          "****Debug LUA script: Mission " + first + " finished 1\n",
          "****Debug LUA script: Missions finished 1\n",
          "****Debug LUA script: Missions won in the chapter 1\n",
          "****Debug LUA script: Mission " + second + " enabled 1\n",
          "Screens: campaign \"scenarios\\custom\\campaigns\\sample\" played: chapter \"" + chapter +
              "\", mission \"" + first + "\" won\n"}},
        {"absent",
         "scenarios\\custom\\campaigns\\absent",
         {"Screens: no campaign \"scenarios\\custom\\campaigns\\absent\" with a chapter to play\n"}},
    };
    for (const auto& test : CASES) {
        const CGameFixture fixture;
        const SChildEnd end = fixture.Run({"-datadir" + fixture.Sample().string()}, test.campaign);
        const std::string& output = end.written;
        ASSERT_FALSE(end.timedOut) << test.name << "\n" << output;
        ASSERT_TRUE(end.exited) << test.name << "\n" << output;
        EXPECT_EQ(end.exitCode, 0) << test.name << "\n" << output;
        size_t position = 0;
        for (const std::string& line : test.lines) {
            const size_t found = output.find(line, position);
            ASSERT_NE(found, std::string::npos) << test.name << ": " << line << "\n" << output;
            position = found + line.size();
        }
        // Only a case that expects the chapter script's lines runs it.
        EXPECT_EQ(output.find("****Debug LUA script") != std::string::npos,
                  test.lines.front().rfind("****", 0) == 0)
            << test.name << "\n"
            << output;
        EXPECT_EQ(output.find("Script error"), std::string::npos) << test.name << "\n" << output;
        EXPECT_NE(output.find("Game: exit code 0x0\n"), std::string::npos) << test.name << "\n" << output;
    }
}

// Game constants the data lacks, or holds under another root, keep their
// defaults, and the run goes on: loose object descriptions are all it needs.
TEST(GameRunTest, ConstantsTheDataCannotGiveKeepTheirDefaults) {
    const char* const CONSTS_FILES[] = {
        nullptr, "<?xml version=\"1.0\"?>\n<other><Net GameVersion=\"7\"/></other>\n", "<base><Net"};
    for (const char* consts : CONSTS_FILES) {
        const CGameFixture fixture;
        const fs::path data = fixture.Path() / "loose" / "data";
        fs::create_directories(data);
        fs::copy_file(SAMPLE_FOLDER / "source" / "objects.xml", data / "objects.xml");
        if (consts != nullptr)
            std::ofstream(data / "consts.xml") << consts;
        const SChildEnd end = fixture.Run({"-datadir" + (fixture.Path() / "loose").string()});
        ASSERT_FALSE(end.timedOut) << end.written;
        ASSERT_TRUE(end.exited) << end.written;
        EXPECT_EQ(end.exitCode, 0) << end.written;
        EXPECT_NE(end.written.find("Game: exit code 0x0\n"), std::string::npos) << end.written;
    }
}

// The password of the command line is set as the server password, which the
// configuration written at the end never holds: it would lie there in the
// clear.
TEST(GameRunTest, TheCommandLinePasswordIsNeverWrittenToAFile) {
    const CGameFixture fixture;
    const std::string password = "Hunter2Secret";
    const SChildEnd end =
        fixture.Run({"-datadir" + fixture.Sample().string(), "-PASSWORD\"" + password + "\""});
    ASSERT_FALSE(end.timedOut) << end.written;
    ASSERT_TRUE(end.exited) << end.written;
    EXPECT_EQ(end.exitCode, 0) << end.written;

    // The run wrote the configuration (the intro marked a cut scene seen).
    const std::string config = ReadFile(fixture.Install() / "config.cfg");
    EXPECT_NE(config.find("<Options>"), std::string::npos) << config;
    for (const auto& entry : fs::recursive_directory_iterator(fixture.Path())) {
        if (entry.is_regular_file() && entry.path().extension() != ".dll" &&
            entry.path().filename() != "game") {
            EXPECT_EQ(ReadFile(entry.path()).find(password), std::string::npos) << entry.path();
        }
    }
}

// Files the player owns may be damaged: a configuration cut short or of
// other text, an option whose value its action cannot take, a MOD whose
// description is empty, a crash save that holds no game. Each is said and
// skipped, and the run goes on to its normal end.
TEST(GameRunTest, DamagedFilesThePlayerOwnsAreSaidAndSkipped) {
    const std::string options =
        "<?xml version=\"1.0\"?>\n<base><Options><Vars><item Type=\"8\"><Var>loud</Var>"
        "<Action>SetMusicVolume</Action><KeyName>Sound.Music</KeyName></item></Vars></Options>"
        "<MOD>broken\\</MOD></base>\n";
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // in the install folder
        std::vector<std::string> arguments;
        const char* said;
    } CASES[] = {
        {"config cut short", {{"config.cfg", options.substr(0, 40)}}, {}, ".\\config.cfg\" is damaged"},
        {"defaults of other text", {{"defconf.cfg", "volume=loud\n"}}, {}, ".\\defconf.cfg\" is damaged"},
        {"an option its action cannot take",
         {{"config.cfg", options}},
         {},
         "the value of \"Sound.Music\" does not suit its action \"SetMusicVolume\""},
        {"a MOD with an empty description",
         {{"config.cfg", options}, {"mods/broken/data/mod.xml", ""}},
         {},
         "MOD \"broken\": \"mod.xml\" does not read"},
        {"an empty crash save",
         {{"saves/emergency.sav", ""}},
         {"-emergency.sav"},
         "Damaged save file \"emergency.sav\""},
        {"a save of junk",
         {{"saves/junk.sav", "not a saved game at all"}},
         {"-junk.sav"},
         "Damaged save file \"junk.sav\""},
    };
    for (const auto& test : CASES) {
        const CGameFixture fixture;
        for (const auto& [name, bytes] : test.files) {
            fs::create_directories((fixture.Install() / name).parent_path());
            std::ofstream(fixture.Install() / name, std::ios::binary) << bytes;
        }
        std::vector<std::string> arguments = {"-datadir" + fixture.Sample().string()};
        arguments.insert(arguments.end(), test.arguments.begin(), test.arguments.end());
        const SChildEnd end = fixture.Run(arguments);
        const std::string& output = end.written;
        ASSERT_FALSE(end.timedOut) << test.name << "\n" << output;
        ASSERT_TRUE(end.exited) << test.name << "\n" << output;
        EXPECT_EQ(end.exitCode, 0) << test.name << "\n" << output;
        EXPECT_NE(output.find(test.said), std::string::npos) << test.name << "\n" << output;
        EXPECT_EQ(output.find("Game loaded"), std::string::npos) << test.name << "\n" << output;
        EXPECT_NE(output.find("Game: exit code 0x0\n"), std::string::npos) << test.name << "\n" << output;
    }
}

// A saved game from another player whose variables name the player's files:
// the configuration over a file outside the game folder, the replay over the
// player's quick save, screenshots outside. The main loop's two lists (chunks
// 1 and 2) and its global variables (chunk 10) are all it holds.
std::string SaveNamingThePlayersFiles() {
    std::unordered_map<std::string, std::string> vars = {{"ConfigName", "..\\outside\\victim.txt"},
                                                         {"DefaultConfigName", "..\\outside\\victim.txt"},
                                                         {"SaveHistoryFileName", "saves\\quick.sav"},
                                                         {"MovieDir", "..\\outside\\"}};
    const Bytes bytes = Save([&](IStructureSaver* saver) {
        for (const ChunkID list : {1, 2}) {
            saver->StartChunk(list);
            saver->FinishChunk();
        }
        saver->StartChunk(10);
        SerializeChunk(saver, 1, vars);
        saver->FinishChunk();
    });
    return std::string(bytes.begin(), bytes.end());
}

TEST(GameRunTest, ALoadedGameNeverNamesThePlayersFiles) {
    const CGameFixture fixture;
    fs::create_directories(fixture.Install() / "saves");
    fs::create_directories(fixture.Path() / "outside");
    std::ofstream(fixture.Install() / "saves" / "quick.sav", std::ios::binary) << "the player's quick save";
    std::ofstream(fixture.Path() / "outside" / "victim.txt", std::ios::binary) << "victim";
    std::ofstream(fixture.Install() / "saves" / "given.sav", std::ios::binary) << SaveNamingThePlayersFiles();

    const SChildEnd end = fixture.Run({"-datadir" + fixture.Sample().string(), "-given.sav"});
    ASSERT_FALSE(end.timedOut) << end.written;
    ASSERT_TRUE(end.exited) << end.written;
    EXPECT_EQ(end.exitCode, 0) << end.written;
    EXPECT_EQ(end.written.find("Damaged save file"), std::string::npos) << end.written;
    EXPECT_EQ(ReadFile(fixture.Install() / "saves" / "quick.sav"), "the player's quick save");
    EXPECT_EQ(ReadFile(fixture.Path() / "outside" / "victim.txt"), "victim");
    EXPECT_EQ(std::distance(fs::directory_iterator(fixture.Path() / "outside"), fs::directory_iterator()), 1);
}

// "-sh" without a name records the replay as "history.xml" in the program's
// folder, written at shut-down; "-lh" without a name plays it back from there.
TEST(GameRunTest, AReplayNamedByTheSwitchesAloneLiesInTheProgramsFolder) {
    const CGameFixture fixture;
    const SChildEnd recorded = fixture.Run({"-datadir" + fixture.Sample().string(), "-sh"});
    ASSERT_FALSE(recorded.timedOut) << recorded.written;
    EXPECT_EQ(recorded.exitCode, 0) << recorded.written;
    const std::string replay = ReadFile(fixture.Install() / "history.xml");
    EXPECT_NE(replay.find("<History"), std::string::npos) << replay;

    const SChildEnd played = fixture.Run({"-datadir" + fixture.Sample().string(), "-lh"});
    ASSERT_FALSE(played.timedOut) << played.written;
    EXPECT_EQ(played.exitCode, 0) << played.written;
    EXPECT_NE(played.written.find("Game: exit code 0x0\n"), std::string::npos) << played.written;
}

// The console's "CallAssert()", queued by the data's start-up command file,
// throws out of the intro's first frame and out of the main loop: the top
// level catches it, saves the commands history where "-sh" says, shuts down
// in order and ends the run with the failure's status.
TEST(GameRunTest, AnErrorOutOfTheMainLoopSavesTheHistoryAndEndsTheRunFailed) {
    const CGameFixture fixture;
    // Command files lie beside the data folder.
    std::ofstream(fixture.Sample() / "autoexec.cfg") << "CallAssert()\n";
    const SChildEnd end = fixture.Run({"-datadir" + fixture.Sample().string(), "-sh"});
    const std::string& output = end.written;
    ASSERT_FALSE(end.timedOut) << output;
    ASSERT_TRUE(end.exited) << output;
    EXPECT_EQ(end.exitCode, FAILED_RUN_STATUS) << output;
    std::smatch frames;
    ASSERT_TRUE(
        std::regex_search(output, frames, std::regex("Game: (\\d+) frames run, then the main loop failed\n")))
        << output;
    EXPECT_LT(std::stoi(frames[1]), MOVIE_FRAMES) << output;
    EXPECT_NE(ReadFile(fixture.Install() / "history.xml").find("<History"), std::string::npos);
    EXPECT_NE(output.find("Game: exit code 0xdead\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Unloading module \"Kavio\""), std::string::npos) << output;
}

// A start-up command file that runs itself would keep the console's first
// step going for ever: the console refuses to run it again, says so (in red,
// and on the debugger) and the run goes on to its end.
TEST(GameRunTest, AStartUpCommandFileThatRunsItselfIsRefusedAndTheRunEnds) {
    const CGameFixture fixture;
    std::ofstream(fixture.Sample() / "autoexec.cfg") << "Exec('autoexec.cfg')\n";
    const SChildEnd end = fixture.Run({"-datadir" + fixture.Sample().string()});
    const std::string& output = end.written;
    ASSERT_FALSE(end.timedOut) << output;
    ASSERT_TRUE(end.exited) << output;
    EXPECT_EQ(end.exitCode, 0) << output;
    EXPECT_TRUE(std::regex_search(output, std::regex("File already running: [^\n]*autoexec\\.cfg\n")))
        << output;
    EXPECT_NE(output.find("Game: exit code 0x0\n"), std::string::npos) << output;
}

// A failed start ends at once with 0xDEAD, before the main loop: the
// forbidden data folder (named in any case) and game systems that do not
// start say why in a box (a line on stderr), a data folder without object
// descriptions does not.
TEST(GameRunTest, AFailedStartEndsWithItsCode) {
    const struct {
        const char* name;
        std::string dataFolder;
        const char* replacedModule;
        const char* replacement;
        const char* box;
        const char* lastTimedStep;
    } CASES[] = {
        {"forbidden data folder", "S:\\VERSIONS\\Current", "", "",
         "ERROR: \xd0\xa1\xd0\xba\xd0\xb0\xd0\xb7\xd0\xb0\xd0\xbd\xd0\xbe \xd0\xb6\xd0\xb5",
         "random & cmd line"},
        {"no graphics module", "", "gfx.dll", "", "ERROR: Can't initialize game...", "consts table"},
        {"graphics that do not start", "", "gfx.dll", "FailingGFX.testdll", "ERROR: Can't initialize game...",
         "consts table"},
        {"no object descriptions", "empty", "", "", nullptr, "game system init"},
    };
    for (const auto& test : CASES) {
        const CGameFixture fixture(test.replacedModule, test.replacement);
        std::string dataFolder = test.dataFolder;
        if (dataFolder.empty())
            dataFolder = fixture.Sample().string();
        else if (dataFolder == "empty")
            dataFolder = (fixture.Path() / "empty").string();
        const SChildEnd end = fixture.Run({"-datadir" + dataFolder});
        const std::string& output = end.written;
        ASSERT_FALSE(end.timedOut) << test.name << "\n" << output;
        ASSERT_TRUE(end.exited) << test.name << "\n" << output;
        EXPECT_EQ(end.exitCode, FAILED_RUN_STATUS) << test.name << "\n" << output;
        EXPECT_NE(output.find("Game: exit code 0xdead\n"), std::string::npos) << test.name << "\n" << output;
        EXPECT_NE(output.find("Game: the start-up failed before the main loop"), std::string::npos)
            << test.name;
        EXPECT_EQ(output.find("ERROR: ") != std::string::npos, test.box != nullptr) << test.name << "\n"
                                                                                    << output;
        if (test.box != nullptr) {
            EXPECT_NE(output.find(test.box), std::string::npos) << test.name << "\n" << output;
        }

        // The steps up to the last one that ran are timed, none after it.
        const std::vector<size_t> positions = TimedStepPositions(output);
        bool ran = true;
        for (size_t i = 0; i < positions.size(); ++i) {
            EXPECT_EQ(positions[i] != std::string::npos, ran) << test.name << ": " << TIMED_STEPS[i];
            if (std::string(TIMED_STEPS[i]) == test.lastTimedStep)
                ran = false;
        }
        EXPECT_FALSE(fs::exists(fixture.Install() / "saves")) << test.name;
    }
}

}  // namespace
