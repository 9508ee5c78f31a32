/*
 * Registers a memory file stream and a random seed class under their class IDs in one static
 * factory, which the module descriptor refers to.
 */
#include "base/KavioBinding.h"
#include "base/ModuleDescriptor.h"
#include "kavio/random/RandomGenSeed.h"
#include "kavio/streams/MemFileStream.h"

namespace {

class CKavioObjectFactory : public CBasicObjectFactory {
public:
    CKavioObjectFactory() {
        RegisterType<CMemFileStream>(CLASS_ID_MEM_FILE_STREAM);
        RegisterType<CRandomGenSeed>(CLASS_ID_RANDOM_GEN_SEED);
    }
};

CKavioObjectFactory theFactory;

}  // namespace

DEFINE_MODULE_DESCRIPTOR("Kavio", 0x100B0001, theFactory, nullptr)

BIND_TO_KAVIO_AT_LOAD()
