/*
 * Collects the names that pass a prefix and suffix test, and saves both the names found and the
 * test itself. Configure splits a pattern into its parts and derives the mode from which of them
 * are filled; OnFile then asks Matches about each name it is shown. Names pile up over several
 * walks until Clear, which keeps the pattern, whereas ClearContents resets the pattern too.
 */
#include "game/shell/inspector/FilesInspectorEntryCollector.h"

#include "base/Strings.h"
#include "kavio/serial/ValueForms.h"

namespace {

constexpr ChunkID CHUNK_FILES = 1;
constexpr ChunkID CHUNK_PREFIX = 2;
constexpr ChunkID CHUNK_SUFFIX = 3;
constexpr ChunkID CHUNK_MODE = 4;
// Inside the files chunk, one per name.
constexpr ChunkID CHUNK_FILE = 1;

void SerializeNames(IStructureSaver* saver, ChunkID id, std::vector<std::string>& names) {
    if (!saver->StartChunk(id))
        return;
    if (saver->IsReading()) {
        // The old names are replaced by as many empty ones as there are chunks, each of which is
        // then filled in place; a chunk's position alone gives the name its index.
        names.assign(static_cast<size_t>(saver->CountChunks(CHUNK_FILE)), std::string());
        for (size_t i = 0; i < names.size(); ++i) {
            saver->SetChunkCounter(static_cast<int>(i + 1));
            SerializeChunk(saver, CHUNK_FILE, names[i]);
        }
    } else {
        for (std::string& name : names)
            SerializeChunk(saver, CHUNK_FILE, name);
    }
    saver->FinishChunk();
}

}  // namespace

void CFilesInspectorEntryCollector::OnFile(const std::string& name) {
    if (Matches(name))
        vFiles.push_back(name);
}

void CFilesInspectorEntryCollector::Clear() { vFiles.clear(); }

void CFilesInspectorEntryCollector::Configure(const char* pattern) {
    if (!pattern)
        return;
    std::string text = pattern;
    ToLower(text);
    std::vector<std::string> parts;
    // "Maps;.XML" gives the prefix "maps", the suffix ".xml" and the mode for both.
    SplitString(text, parts, ';');
    sPrefix = parts[0];
    sSuffix = parts.size() > 1 ? parts[1] : std::string();
    if (!sPrefix.empty() && !sSuffix.empty())
        nMode = COLLECTOR_MODE_PREFIX_AND_SUFFIX;
    else if (!sPrefix.empty())
        nMode = COLLECTOR_MODE_PREFIX;
    else if (!sSuffix.empty())
        nMode = COLLECTOR_MODE_SUFFIX;
}

const std::vector<std::string>& CFilesInspectorEntryCollector::GetFiles() { return vFiles; }

int CFilesInspectorEntryCollector::Serialize(IStructureSaver* saver) {
    SerializeNames(saver, CHUNK_FILES, vFiles);
    SerializeChunk(saver, CHUNK_PREFIX, sPrefix);
    SerializeChunk(saver, CHUNK_SUFFIX, sSuffix);
    SerializeChunk(saver, CHUNK_MODE, nMode);
    // Names are compared lower-cased, so a pattern must be too.
    ToLower(sPrefix);
    ToLower(sSuffix);
    return 0;
}

void CFilesInspectorEntryCollector::ClearContents() {
    vFiles.clear();
    sPrefix.clear();
    sSuffix.clear();
    nMode = COLLECTOR_MODE_NONE;
}

bool CFilesInspectorEntryCollector::Matches(const std::string& name) const {
    std::string folded = name;
    ToLower(folded);
    switch (nMode) {
        case COLLECTOR_MODE_PREFIX_AND_SUFFIX:
            // The two tests are independent and may share characters: with prefix "ab" and suffix
            // "bc", the name "abc" matches.
            return folded.starts_with(sPrefix) && folded.ends_with(sSuffix);
        case COLLECTOR_MODE_PREFIX:
            return folded.starts_with(sPrefix);
        case COLLECTOR_MODE_SUFFIX:
            return folded.ends_with(sSuffix);
        default:
            return false;
    }
}
