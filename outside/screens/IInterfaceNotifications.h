#pragma once
// The interface-screens module's queues between the game and its screens
// (singleton 0x100E00CE): the game posts notifications and chat lines for the
// screens to show, and takes the commands and typed chat lines the screens
// leave for it, each queue first in, first out.

#include <cstdint>
#include <string>

#include "base/RefCount.h"
#include "base/SavedStrings.h"

constexpr int CLASS_ID_INTERFACE_NOTIFICATIONS = 0x100E00CE;
constexpr int SINGLETON_INTERFACE_NOTIFICATIONS = 0x100E00CE;

// A notification for the screens, or a command from them: a code and the
// record that goes with it, or null.
struct SInterfaceNotification {
    int code = 0;
    CRefPtr<IRefCount> record;
};

// One chat line: received (the name is the sender) or typed (the name is the
// target).
// Chunks 1 the private flag (1 byte), 4 the text, 5 the name.
struct SChatMessage : public CTRefCount<IRefCount> {
    static constexpr ChunkID CHUNK_PRIVATE_FLAG = 1;
    static constexpr ChunkID CHUNK_TEXT = 4;
    static constexpr ChunkID CHUNK_NAME = 5;

    bool privateFlag = false;
    std::wstring name;
    std::wstring text;

    // Defined here, as the game and the screens both make chat lines.
    int Serialize(IStructureSaver* saver) override {
        uint8_t flag = privateFlag ? 1 : 0;
        saver->DataChunk(CHUNK_PRIVATE_FLAG, &flag, sizeof(flag));
        privateFlag = flag != 0;
        SerializeStringChunk(saver, CHUNK_TEXT, text);
        SerializeStringChunk(saver, CHUNK_NAME, name);
        return 0;
    }
};

class IInterfaceNotifications : public IRefCount {
public:
    // The module takes its own reference to the record.
    virtual void PostNotification(const SInterfaceNotification& notification) = 0;
    // The oldest command of the screens; false when none waits. The record
    // stays the module's.
    virtual bool GetNextCommand(SInterfaceNotification& command) = 0;
    // The oldest line the player typed, or null; the module keeps it alive
    // until the next call.
    virtual SChatMessage* GetNextChatLine() = 0;
    // A line to show; the module takes the record.
    virtual void AddChatMessage(SChatMessage* message) = 0;

protected:
    ~IInterfaceNotifications() = default;
};
