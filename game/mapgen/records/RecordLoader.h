#pragma once
// The one loader of the generator's records: a setting, context, field set,
// level parameters, stripe description, container or graph comes from a file
// of the main data storage (singleton 0), either its XML form (the name
// followed by ".xml", the record under an element of the root "base") or its
// binary form (the name followed by the binary extension, the record as a
// numbered chunk). The storage refuses names that would leave its root, as
// if the file were missing.

#include <string>
#include <type_traits>

#include "game/map/stripes/VectorStripeObject.h"
#include "game/mapgen/RecordForms.h"
#include "kavio/IDataStream.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"

template <class T>
concept RMRecord = SaverRecord<T> && TreeRecord<T>;

// The stream `fileName` of the main data storage open for reading; null when
// there is no main storage or the stream does not open.
CRefPtr<IDataStream> OpenRMRecordStream(const std::string& fileName);
// A reading XML tree with the root "base", or a reading structure saver,
// over the stream; null when the Kavio services cannot make one.
CRefPtr<IDataTree> OpenRMRecordTree(IDataStream* stream);
CRefPtr<IStructureSaver> OpenRMRecordSaver(IDataStream* stream);

// Fills `record` from its file. False, with the record as it was, when the
// file does not open or reading it raises an exception; true otherwise, also
// when the file lacks the element or chunk, which leaves the record's values.
template <RMRecord T>
bool LoadRMRecord(const std::string& name, const std::string& binaryExtension, bool binary, ChunkID chunk,
                  const char* element, T& record) {
    try {
        CRefPtr<IDataStream> stream = OpenRMRecordStream(name + (binary ? binaryExtension : ".xml"));
        if (!stream)
            return false;
        // Read into a copy, so that a file that breaks off halfway leaves
        // nothing half read behind.
        T loaded = record;
        if (binary) {
            CRefPtr<IStructureSaver> saver = OpenRMRecordSaver(stream);
            if (!saver)
                return false;
            SerializeRecord(saver.Get(), chunk, loaded);
        } else {
            CRefPtr<IDataTree> tree = OpenRMRecordTree(stream);
            if (!tree)
                return false;
            if constexpr (std::is_base_of_v<SVectorStripeObjectDesc, T>)
                SerializeTreeRecordAlt(tree.Get(), element, loaded);
            else
                SerializeTreeRecord(tree.Get(), element, loaded);
        }
        record = loaded;
        return true;
    } catch (...) {
        return false;
    }
}
