// Reading a large nested record: every chunk and value through the XML data
// tree, in the order a serialiser asks for them, against parsing and walking
// the same text with bare pugixml.

#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "kavio/xml/DataTreeXML.h"
#include "tests/support/MemoryStreams.h"

namespace {

// 54000 weapon items in all, 18000 times 3; the text's size grows with both constants.
constexpr int UNITS = 18000;
constexpr int WEAPONS = 3;

// About 4 MB: a container of units, each with values, a named text chunk, a
// nested chunk and a container of its own.
const std::string& RecordText() {
    // Built by the first caller and kept. Both benchmarks ask for it ahead of their timed loops,
    // so the building is not measured.
    static const std::string text = [] {
        std::string xml = "<?xml version=\"1.0\"?>\n<base><Units>";
        for (int unit = 0; unit < UNITS; ++unit) {
            // Unit 100 gets speed 10.5 (100 % 90), armour 30 (100 % 70) and size x 0, y 2.
            xml += "<item id=\"" + std::to_string(unit) + "\" speed=\"" + std::to_string(unit % 90) +
                   ".5\" armour=\"" + std::to_string(unit % 70) + "\"><Name>unit number " +
                   std::to_string(unit) + " of the record</Name><Size x=\"" + std::to_string(unit % 5) +
                   "\" y=\"" + std::to_string(unit % 7) + "\"/><Weapons>";
            for (int weapon = 0; weapon < WEAPONS; ++weapon)
                xml += "<item damage=\"" + std::to_string(unit + weapon) + "\" range=\"" +
                       std::to_string(weapon) + ".25\"/>";
            xml += "</Weapons></item>";
        }
        return xml + "</Units></base>\n";
    }();
    return text;
}

// The sums of what was read, so that neither side can skip a value.
struct SRead {
    long long nInts = 0;
    double fDoubles = 0;
    size_t nText = 0;
};

// Adds one unit to the sums. The tree must already stand on the unit's element, and each chunk
// that opens is finished before the next sibling is asked for, so the tree is back on the unit
// when this returns.
void ReadUnit(IDataTree* tree, SRead& read, std::vector<char>& name) {
    int id = 0, armour = 0, x = 0, y = 0;
    double speed = 0;
    tree->DataChunkInt("id", &id);
    tree->DataChunkDouble("speed", &speed);
    tree->DataChunkInt("armour", &armour);
    if (tree->StartChunk("Name") == 1) {
        // One character more than the string, for the terminating zero, and taken off again in the
        // sum: "unit number 7 of the record" needs 28 and counts 27.
        name.resize(static_cast<size_t>(tree->GetStringLength()) + 1);
        tree->DataChunkString(name.data());
        read.nText += name.size() - 1;
        tree->FinishChunk();
    }
    if (tree->StartChunk("Size") == 1) {
        tree->DataChunkInt("x", &x);
        tree->DataChunkInt("y", &y);
        tree->FinishChunk();
    }
    if (tree->StartContainerChunk("Weapons")) {
        const int weapons = tree->CountContainerElements("Weapons");
        for (int i = 0; i < weapons; ++i) {
            int damage = 0;
            double range = 0;
            // Selects the element by index; no call closes it, as the next index replaces it and
            // FinishContainerChunk ends the whole container.
            tree->StartContainerElement(i);
            tree->DataChunkInt("damage", &damage);
            tree->DataChunkDouble("range", &range);
            read.nInts += damage;
            read.fDoubles += range;
        }
        tree->FinishContainerChunk();
    }
    read.nInts += id + armour + x + y;
    read.fDoubles += speed;
}

void BM_DataTreeReadRecord(benchmark::State& state) {
    const std::string& text = RecordText();
    // Made once, as pugixml is given its bytes: a reading tree never writes.
    CRefPtr<IDataStream> stream = MemoryStream(text);
    // Kept outside the loop, so that its memory is reused from unit to unit and from one iteration
    // to the next.
    std::vector<char> name;
    for (auto _ : state) {
        // The previous iteration's tree has read from the same stream, so each parse must begin by
        // going back to the start.
        stream->Seek(0, SEEK_ORIGIN_BASE);
        CRefPtr<IDataTree> tree = CreateDataTreeXML(stream, DTM_READ, "base");
        SRead read;
        if (tree->StartContainerChunk("Units")) {
            const int units = tree->CountContainerElements("Units");
            for (int i = 0; i < units; ++i) {
                tree->StartContainerElement(i);
                ReadUnit(tree, read, name);
            }
            tree->FinishContainerChunk();
        }
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DataTreeReadRecord)->Unit(benchmark::kMillisecond);

void BM_PugixmlParseAndWalkRecord(benchmark::State& state) {
    const std::string& text = RecordText();
    for (auto _ : state) {
        pugi::xml_document doc;
        // load_buffer parses a private copy, so the shared text stays intact for the next
        // iteration.
        doc.load_buffer(text.data(), text.size());
        SRead read;
        for (pugi::xml_node unit : doc.child("base").child("Units").children("item")) {
            read.nInts += unit.attribute("id").as_int() + unit.attribute("armour").as_int();
            read.fDoubles += unit.attribute("speed").as_double();
            // Copied into a string to match the copy that ReadUnit makes of each name.
            read.nText += std::string(unit.child("Name").text().get()).size();
            const pugi::xml_node size = unit.child("Size");
            read.nInts += size.attribute("x").as_int() + size.attribute("y").as_int();
            for (pugi::xml_node weapon : unit.child("Weapons").children("item")) {
                read.nInts += weapon.attribute("damage").as_int();
                read.fDoubles += weapon.attribute("range").as_double();
            }
        }
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PugixmlParseAndWalkRecord)->Unit(benchmark::kMillisecond);

// The names must match the registered functions; above 1 the data tree is the slower side.
constexpr SBenchRatio RATIOS[] = {
    {"data tree, times pugixml", "BM_DataTreeReadRecord", "BM_PugixmlParseAndWalkRecord", ERatioOf::CPU_TIME},
};

}  // namespace

int main(int argc, char** argv) { return RunRatioBenchmarks(argc, argv, RATIOS); }
