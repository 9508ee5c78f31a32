#pragma once
// Reading records from the XML files of the main data storage (singleton 0):
// each record is an element of the file's root "base". Also the
// floating-point setting every conversion and check value is computed under.

#include <functional>
#include <string>

#include "base/RefCount.h"
#include "kavio/IDataStream.h"

class IDataStorage;
class IDataTree;

// The storage the game's data is read from; null before start-up mounts it.
IDataStorage* MainDataStorage();

// The file opened for reading, or null when it does not exist.
CRefPtr<IDataStream> OpenRecordFile(const std::string& fileName);

// Lets `serialize` read the element of the file's root "base". A file that
// lacks the element, or that does not parse, leaves the record as it was.
void ReadRecordElement(IDataStream* stream, const char* element,
                       const std::function<void(IDataTree*)>& serialize);

template <class T>
void ReadRecord(IDataStream* stream, const char* element, T& record) {
    ReadRecordElement(stream, element, [&record](IDataTree* tree) { record.SerializeTree(tree); });
}

// Single precision, round to nearest, every exception masked: set before a
// record is made and again before its conversion, so that records come out
// the same on every machine.
void SetRecordFloatControl();
