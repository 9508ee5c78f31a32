/*
 * Checks how a map is found and read when it may exist as a packed .cvm file, an XML file or both.
 * Most tests write files through the map writer or by hand, mount their folder or archive as the
 * main storage singleton, and then call LoadMapInfo and often LoadQuickMapInfo. The writer puts
 * the form's name into each file, so the loaded record itself tells which file was read. The last
 * tests cover creating file streams and refusing lists that would take far more memory than their
 * bytes justify.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "base/ReadBudget.h"
#include "game/map/files/MapFiles.h"
#include "kavio/IDataStorage.h"
#include "kavio/ISaveLoadSystem.h"
#include "tests/support/ArchiveMainStorage.h"
#include "tests/support/HeapMeter.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkingFolder.h"
#include "tools/zip/ZipWriter.h"

namespace {

// A map that tells which file it came from by its chapter name.
CMapInfo MapFrom(const char* form) {
    // ChapterName and MissionIndex are checked on the full record, MODName and GameType on the
    // quick one, so both loaders can show which file they read.
    CMapInfo map;
    map.ChapterName = form;
    map.MissionIndex = 3;
    map.GameType = 1;
    map.MODName = form;
    return map;
}

// The two files of `base` (a path below `folder`, with backslashes) written
// through the map writer; each holds the name of its form.
void WriteBoth(const CTempFolder& folder, const std::string& base) {
    // The base carries no extension; the writer's two files are later found as the base with .cvm
    // and with .xml.
    for (bool packed : {true, false}) {
        CMapInfo map = MapFrom(packed ? "packed" : "xml");
        SQuickLoadMapInfo quick;
        quick.FillFromMapInfo(map);
        ASSERT_TRUE(SaveMapFile(folder.Windows(base), packed, map, quick));
    }
}

// Map names use backslashes, which std::filesystem takes as ordinary characters on systems other
// than Windows, so paths are turned before they are joined.
std::string Slashes(std::string path) {
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

// The folder mounted as the main data storage while the object lives.
class CMainFolder {
public:
    explicit CMainFolder(const CTempFolder& folder)
        : oSlot(SINGLETON_MAIN_STORAGE,
                GetKavioBinding().pSLS->CreateStorage((folder.Windows() + "\\").c_str(), STREAM_ACCESS_READ,
                                                      STORAGE_TYPE_FOLDER)) {}

private:
    CRegistrySlot oSlot;
};

void SetWriteTime(const CTempFolder& folder, const std::string& file, int minutes) {
    // Ten days back, so that the offsets of a few minutes used here still lie in the past.
    const auto base = std::filesystem::file_time_type::clock::now() - std::chrono::hours(240);
    std::filesystem::last_write_time(folder.Path() / Slashes(file), base + std::chrono::minutes(minutes));
}

// One row serves both the folder test and the archive test. A null `expected` means that the full
// and the quick load must both fail.
struct STimeCase {
    const char* name;
    std::optional<int> packedMinutes;  // none: the file is missing
    std::optional<int> xmlMinutes;
    const char* expected;  // the form read, or null when nothing loads
};

const STimeCase TIME_CASES[] = {
    {"equal times take the packed file", 10, 10, "packed"},
    {"a newer XML file", 10, 20, "xml"},
    {"a newer packed file", 20, 10, "packed"},
    {"only the XML file", std::nullopt, 10, "xml"},
    {"only the packed file", 10, std::nullopt, "packed"},
    {"neither file", std::nullopt, std::nullopt, nullptr},
};

// `name` is what the loader is asked for and `base` the path it should report without its
// extension. `used` starts with a marker, so a failed load that wrote to it would show.
void ExpectLoaded(const STimeCase& test, const std::string& name, const std::string& base) {
    CMapInfo map;
    std::string used = "unchanged";
    const bool loaded = LoadMapInfo(name, PACKED_MAP_EXTENSION, MAP_FILE_CHUNK_MAP, &map, &used);
    SQuickLoadMapInfo quick;
    const bool quickLoaded =
        LoadQuickMapInfo(name, PACKED_MAP_EXTENSION, MAP_FILE_CHUNK_QUICK_LOAD, QUICK_LOAD_ELEMENT, &quick);
    if (test.expected == nullptr) {
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(quickLoaded);
        EXPECT_EQ(used, "unchanged");
        return;
    }
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(quickLoaded);
    EXPECT_EQ(map.ChapterName, test.expected);
    EXPECT_EQ(map.MissionIndex, 3);
    EXPECT_EQ(quick.MODName, test.expected);
    EXPECT_EQ(quick.GameType, 1);
    // The reported name has the extension of the file really read, even though the call passes the
    // packed extension each time.
    const bool xml = std::string(test.expected) == "xml";
    EXPECT_EQ(used, base + (xml ? XML_MAP_EXTENSION : PACKED_MAP_EXTENSION));
}

TEST(MapFilesTest, TheNewerFileOfAFolderIsReadAndATieGoesToThePackedOne) {
    for (const STimeCase& test : TIME_CASES) {
        SCOPED_TRACE(test.name);
        CTempFolder folder;
        WriteBoth(folder, "maps\\Alpha");
        // Both files exist at this point; the row then either dates each one or removes it, before
        // the folder is mounted.
        for (auto [extension, minutes] : {std::pair{".cvm", test.packedMinutes}, {".xml", test.xmlMinutes}}) {
            const std::string file = std::string("maps\\Alpha") + extension;
            if (minutes)
                SetWriteTime(folder, file, *minutes);
            else
                std::filesystem::remove(folder.Path() / Slashes(file));
        }
        CMainFolder main(folder);
        ExpectLoaded(test, "maps\\Alpha", "maps\\Alpha");
    }
}

TEST(MapFilesTest, TheNewerFileOfAnArchiveIsReadAndATieGoesToThePackedOne) {
    for (const STimeCase& test : TIME_CASES) {
        SCOPED_TRACE(test.name);
        CTempFolder written;
        // Written without the maps folder, which is added only in the names inside the archive.
        WriteBoth(written, "Alpha");
        CZipWriter zip;
        // A file without minutes is left out of the archive; with neither, the archive is mounted
        // empty. Archive times are whole minutes of one hour, which the two-second steps of a DOS
        // stamp hold exactly, so equal minutes give a true tie.
        for (auto [extension, minutes] : {std::pair{".cvm", test.packedMinutes}, {".xml", test.xmlMinutes}})
            if (minutes)
                zip.AddFile(std::string("maps\\Alpha") + extension,
                            written.Read(std::string("Alpha") + extension), EZipMethod::DEFLATED,
                            MakeDosStamp(2026, 3, 1, 12, *minutes, 0));
        const CArchiveMainStorage main(zip.Finish());
        ExpectLoaded(test, "maps\\Alpha", "maps\\Alpha");
    }
}

TEST(MapFilesTest, TheNameIsCutAtTheLastDotOfItsFileName) {
    struct SCase {
        const char* name;
        const char* base;
    };
    const SCase cases[] = {
        {"maps\\Alpha.cvm", "maps\\Alpha"},
        {"maps\\Alpha.xml", "maps\\Alpha"},
        {"maps\\Alpha.old.cvm", "maps\\Alpha.old"},
        // A dot in a folder's name is no extension: cutting there would name
        // another map.
        {"maps\\v1.2\\Alpha", "maps\\v1.2\\Alpha"},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        CTempFolder folder;
        WriteBoth(folder, test.base);
        // The packed file is five minutes newer and wins in each case, even where the name asked
        // for ends in .xml: the extension in the name does not choose the form.
        SetWriteTime(folder, test.base + std::string(".xml"), 0);
        SetWriteTime(folder, test.base + std::string(".cvm"), 5);
        CMainFolder main(folder);
        CMapInfo map;
        std::string used;
        ASSERT_TRUE(LoadMapInfo(test.name, PACKED_MAP_EXTENSION, MAP_FILE_CHUNK_MAP, &map, &used));
        EXPECT_EQ(used, test.base + std::string(".cvm"));
        EXPECT_EQ(map.ChapterName, "packed");
    }
}

TEST(MapFilesTest, WithoutAMainStorageNothingLoads) {
    CRegistrySlot main(GetKavioBinding().pSingleton, SINGLETON_MAIN_STORAGE);
    // Unlike the row with neither file, there is no storage to ask at all.
    GetKavioBinding().pSingleton->Remove(SINGLETON_MAIN_STORAGE);
    CMapInfo map;
    EXPECT_FALSE(LoadMapInfo("maps\\Alpha", PACKED_MAP_EXTENSION, MAP_FILE_CHUNK_MAP, &map, nullptr));
}

TEST(MapFilesTest, AnXMLMapThatDoesNotParseDoesNotLoad) {
    CTempFolder folder;
    // The text ends with both elements still open. The file is found but cannot be parsed, and
    // `used` must stay empty.
    folder.Write("Broken.xml", "<base><Terrain>");
    CMainFolder main(folder);
    CMapInfo map;
    std::string used;
    EXPECT_FALSE(LoadMapInfo("Broken", PACKED_MAP_EXTENSION, MAP_FILE_CHUNK_MAP, &map, &used));
    EXPECT_TRUE(used.empty());
}

TEST(MapFilesTest, APackedFileWithoutTheRecordsChunkDoesNotLoad) {
    struct SCase {
        const char* name;
        std::string bytes;  // none: the map writer's own file
        ChunkID chunk;
    };
    const SCase cases[] = {
        {"seven bytes of junk", "junkcvm", MAP_FILE_CHUNK_MAP},
        {"an empty file", "", MAP_FILE_CHUNK_MAP},
        {"a written map asked for a chunk it does not hold", {}, 7},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        CTempFolder folder;
        WriteBoth(folder, "Alpha");
        // With the XML file gone, the loader has no other form to turn to, so the result depends
        // on the packed file alone.
        std::filesystem::remove(folder.Path() / "Alpha.xml");
        // The chunk decides whether the file is overwritten, not the bytes, because empty bytes
        // are also the content of the empty file case. The last case keeps the written map and
        // asks for chunk 7.
        if (test.chunk == MAP_FILE_CHUNK_MAP)
            folder.Write("Alpha.cvm", test.bytes);
        CMainFolder main(folder);
        CMapInfo map;
        // Set beforehand to show that a refused file leaves the caller's map as it was.
        map.ChapterName = "kept";
        std::string used = "unchanged";
        EXPECT_FALSE(LoadMapInfo("Alpha", PACKED_MAP_EXTENSION, test.chunk, &map, &used));
        EXPECT_EQ(map.ChapterName, "kept");
        EXPECT_EQ(used, "unchanged");
        SQuickLoadMapInfo quick;
        EXPECT_FALSE(LoadQuickMapInfo("Alpha", PACKED_MAP_EXTENSION, test.chunk, QUICK_LOAD_ELEMENT, &quick));
    }
}

TEST(MapFilesTest, AFileStreamIsCreatedInItsFolderOrTheCurrentOne) {
    CTempFolder folder;
    {
        // Neither folder exists yet, so creating the stream must make them. The inner block
        // releases the stream before the file is read back.
        CRefPtr<IDataStream> stream =
            CreateFileStream(folder.Windows("new\\deeper\\Alpha.cvm"), STREAM_ACCESS_WRITE);
        ASSERT_NE(stream.Get(), nullptr);
        stream->Write("abc", 3);
    }
    EXPECT_EQ(folder.Read("new/deeper/Alpha.cvm"), "abc");
    {
        // Declared before the stream, so the stream is released first and the working folder only
        // after it.
        CWorkingFolder current(folder.Path());
        CRefPtr<IDataStream> stream = CreateFileStream("Here.cvm", STREAM_ACCESS_WRITE);
        ASSERT_NE(stream.Get(), nullptr);
        stream->Write("de", 2);
    }
    EXPECT_EQ(folder.Read("Here.cvm"), "de");
}

// A list of `count` empty elements: in the packed form each is a chunk 1
// with no data, in the XML form an empty item. Both are a few bytes that a
// reader makes into a whole default record.
std::string EmptyElements(bool packed, size_t count) {
    if (!packed) {
        std::string items;
        for (size_t i = 0; i < count; ++i)
            items += "<item/>";
        return items;
    }
    // Two bytes for each element: the number 1 at the even places and a size of 0 left at the odd
    // ones. A count of 3 gives 1 0 1 0 1 0.
    std::string chunks(2 * count, '\0');
    for (size_t i = 0; i < count; ++i)
        chunks[2 * i] = 1;
    return chunks;
}

std::string ChunkText(uint8_t id, const std::string& data) {
    // Copied by iterators in both directions, so the zero bytes inside packed data are kept.
    const Bytes chunk = Chunk(id, Bytes(data.begin(), data.end()));
    return std::string(chunk.begin(), chunk.end());
}

// The list inside the chunks or elements that lead to it, outermost first,
// as a whole map file of its form.
std::string MapFileAround(bool packed, const std::vector<std::string>& path, std::string list) {
    // Walks the path backwards because the innermost wrapper goes on first: for Terrain, Roads the
    // list is put into Roads and that into Terrain. Packed steps are chunk numbers written as
    // text, which lets one path type serve both forms.
    for (auto step = path.rbegin(); step != path.rend(); ++step)
        list = packed ? ChunkText(static_cast<uint8_t>(std::stoi(*step)), list)
                      : "<" + *step + ">" + list + "</" + *step + ">";
    if (!packed)
        return "<base>" + list + "</base>";
    return ChunkText(1, ChunkText(MAP_FILE_CHUNK_MAP, list)) + ChunkText(0, "") + ChunkText(2, "");
}

TEST(MapFilesTest, AMapWhoseListsClaimMoreThanItsBytesStandForDoesNotLoad) {
    struct SCase {
        const char* name;
        bool packed;
        std::vector<std::string> path;  // the chunk numbers or element names around the list
        size_t elementBytes;            // what one element takes in memory
    };
    // Sizes come from the list's own element types, so the counts below follow when a record
    // grows.
    const size_t objectBytes = sizeof(decltype(CMapInfo::Objects)::value_type);
    const size_t roadBytes = sizeof(decltype(STerrainInfo::Roads)::value_type);
    const SCase cases[] = {
        {"packed objects", true, {"2"}, objectBytes},
        {"packed script areas", true, {"7"}, sizeof(decltype(CMapInfo::ScriptAreas)::value_type)},
        {"packed start commands", true, {"14"}, sizeof(decltype(CMapInfo::StartCommands)::value_type)},
        {"packed scenario objects", true, {"20"}, sizeof(decltype(CMapInfo::ScenarioObjects)::value_type)},
        {"packed roads of the terrain", true, {"1", "8"}, roadBytes},
        {"XML objects", false, {"Objects"}, objectBytes},
        {"XML roads of the terrain", false, {"Terrain", "Roads"}, roadBytes},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        const size_t readCharge = CReadBudget::BYTES_PER_BYTE_READ * EmptyElements(test.packed, 1).size();
        // The difference is a divisor below. It must be above zero, and as an unsigned value it
        // would wrap if the charge were larger.
        ASSERT_GT(test.elementBytes, readCharge);
        // Enough elements to pass the floor with what their own bytes add,
        // and a margin for the bytes around them.
        const size_t count = CReadBudget::FLOOR_BYTES / (test.elementBytes - readCharge) + 1024;
        CTempFolder folder;
        folder.Write(test.packed ? "Claims.cvm" : "Claims.xml",
                     MapFileAround(test.packed, test.path, EmptyElements(test.packed, count)));
        CMainFolder main(folder);
        CMapInfo map;
        std::string used = "unchanged";
        // Set up after the large file text has been built and written, so that the load is the
        // main work during its life.
        CHeapMeter meter;
        EXPECT_FALSE(LoadMapInfo("Claims", PACKED_MAP_EXTENSION, MAP_FILE_CHUNK_MAP, &map, &used));
        EXPECT_EQ(used, "unchanged");
        // Refused before the list was made: no block of the list's size.
        if (CHeapMeter::IsAvailable()) {
            // The whole list would need more than the floor, since `count` passes it even after
            // each element's own charge is taken off.
            EXPECT_LT(meter.Largest(), static_cast<size_t>(CReadBudget::FLOOR_BYTES));
        }
    }
}

}  // namespace
