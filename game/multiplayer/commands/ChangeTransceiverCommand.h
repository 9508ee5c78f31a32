#pragma once
// A command that puts another transceiver in place.

#include "base/RefCount.h"

constexpr int CLASS_ID_CHANGE_TRANSCEIVER_COMMAND = 0x10010006;

class CChangeTransceiverCommand : public CTRefCount<IRefCount> {
public:
    ~CChangeTransceiverCommand() override;
};
