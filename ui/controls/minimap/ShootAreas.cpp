// The shoot areas' saved form: the list of records, byte for byte.

#include "ui/controls/minimap/ShootAreas.h"

#include "ui/controls/minimap/RawRecordList.h"

int SShootAreas::Serialize(IStructureSaver* saver) {
    return SerializeRawRecordList(saver, CHUNK_AREAS, areas) ? 0 : -1;
}
