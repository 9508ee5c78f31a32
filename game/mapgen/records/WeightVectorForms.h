#pragma once
// The two forms of a weighted table (CTWeightVector) of strings, integers or
// records. Memory holds running sums; the XML form holds the single weights
// and converts in both directions, the binary form holds the running sums
// themselves. The sums wrap around as 32-bit integers, so the conversion
// round-trips any file and a hostile one cannot overflow it.
//
// Binary, as chunk N: chunk 1 the elements (strings and records as the
// occurrences of chunk 1, integers as a raw vector), chunk 2 the sums as a
// raw vector. XML, under the element `name`: the container "Elements" and
// the container "Weights" of integers.

#include <cstdint>
#include <string>
#include <vector>

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"
#include "game/mapgen/placing/WeightVector.h"
#include "game/mapgen/records/SetForms.h"

namespace NWeightVectorForms {

constexpr ChunkID CHUNK_ELEMENTS = 1;
constexpr ChunkID CHUNK_WEIGHTS = 2;

inline void SerializeElements(IStructureSaver* saver, std::vector<std::string>& elements) {
    SerializeStringList(saver, CHUNK_ELEMENTS, elements);
}
inline void SerializeElements(IStructureSaver* saver, std::vector<int32_t>& elements) {
    SerializeRawVector(saver, CHUNK_ELEMENTS, elements);
}
template <SaverRecord T>
void SerializeElements(IStructureSaver* saver, std::vector<T>& elements) {
    SerializeRecordVector(saver, CHUNK_ELEMENTS, elements);
}

inline void SerializeTreeElements(IDataTree* tree, std::vector<std::string>& elements) {
    SerializeTreeStringVector(tree, "Elements", elements);
}
inline void SerializeTreeElements(IDataTree* tree, std::vector<int32_t>& elements) {
    SerializeTreeIntVector(tree, "Elements", elements);
}
template <TreeRecord T>
void SerializeTreeElements(IDataTree* tree, std::vector<T>& elements) {
    SerializeTreeRecordVector(tree, "Elements", elements);
}

// Single weights to running sums and back, with 32-bit wrap-around.
void AccumulateWeights(std::vector<int32_t>& weights);
std::vector<int32_t> SingleWeights(const std::vector<int32_t>& runningSums);

}  // namespace NWeightVectorForms

template <class T>
void SerializeWeightVector(IStructureSaver* saver, ChunkID chunk, CTWeightVector<T>& table) {
    if (!saver->StartChunk(chunk))
        return;
    NWeightVectorForms::SerializeElements(saver, table.Elements);
    SerializeRawVector(saver, NWeightVectorForms::CHUNK_WEIGHTS, table.Weights);
    saver->FinishChunk();
}

template <class T>
void SerializeTreeWeightVector(IDataTree* tree, const char* name, CTWeightVector<T>& table) {
    const int entered = tree->StartChunk(name);
    if (entered == 0)
        return;
    NWeightVectorForms::SerializeTreeElements(tree, table.Elements);
    if (tree->IsReading()) {
        // Without the container the sums in memory stay as they are.
        if (SerializeItems(tree, "Weights", table.Weights))
            NWeightVectorForms::AccumulateWeights(table.Weights);
    } else {
        std::vector<int32_t> weights = NWeightVectorForms::SingleWeights(table.Weights);
        SerializeTreeIntVector(tree, "Weights", weights);
    }
    if (entered != -1)
        tree->FinishChunk();
}
