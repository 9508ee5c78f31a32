#pragma once
// The collector that the files inspector tests start from: a new one,
// configured with a pattern.

#include "game/shell/inspector/FilesInspectorEntryCollector.h"

inline CRefPtr<CFilesInspectorEntryCollector> Collector(const char* pattern) {
    CRefPtr<CFilesInspectorEntryCollector> collector = new CFilesInspectorEntryCollector;
    collector->Configure(pattern);
    return collector;
}
