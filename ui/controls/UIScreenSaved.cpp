// The screen in saved games: the container's form, then the screen's own
// chunks. Chunks 102 to 105 come twice, and each run is read where the
// saver's onward lookup finds it, so the order below is the form.

#include <algorithm>
#include <cstddef>

#include "base/SavedReference.h"
#include "base/SavedStrings.h"
#include "kavio/IStructureSaver.h"
#include "ui/controls/UIScreen.h"
#include "ui/window/SavedFields.h"

namespace {

constexpr ChunkID CHUNK_LIST_ELEMENT = 1;
constexpr ChunkID CHUNK_ACKNOWLEDGMENT_TEXT = 1;
constexpr ChunkID CHUNK_ACKNOWLEDGMENT_COLOR = 2;
constexpr ChunkID CHUNK_ACKNOWLEDGMENT_TIME = 3;

static_assert(sizeof(SUIMessage) == 12, "a queued message is saved as 12 bytes");

// Element i is occurrence i of chunk 1, each read only when it is whole, so
// a damaged list cannot make more elements than it holds chunks.
void SerializeOutgoing(IStructureSaver* saver, std::deque<SUIMessage>& messages) {
    if (!saver->StartChunk(CUIScreen::CHUNK_OUTGOING))
        return;
    if (saver->IsReading()) {
        messages.clear();
        const int count = saver->CountChunks(CHUNK_LIST_ELEMENT);
        for (int i = 1; i <= count; ++i) {
            saver->SetChunkCounter(i);
            SUIMessage message = {};
            if (saver->GetChunkLength(CHUNK_LIST_ELEMENT) == static_cast<int>(sizeof(message)) &&
                saver->DataChunk(CHUNK_LIST_ELEMENT, &message, sizeof(message)))
                messages.push_back(message);
        }
    } else {
        for (SUIMessage message : messages)
            saver->DataChunk(CHUNK_LIST_ELEMENT, &message, sizeof(message));
    }
    saver->FinishChunk();
}

void SerializeAcknowledgments(IStructureSaver* saver, std::vector<CUIScreen::SAcknowledgment>& lines) {
    if (!saver->StartChunk(CUIScreen::CHUNK_ACKNOWLEDGMENTS))
        return;
    if (saver->IsReading()) {
        lines.assign(static_cast<size_t>(saver->CountChunks(CHUNK_LIST_ELEMENT)), {});
        for (size_t i = 0; i < lines.size(); ++i) {
            saver->SetChunkCounter(static_cast<int>(i + 1));
            if (saver->StartChunk(CHUNK_LIST_ELEMENT)) {
                lines[i].Serialize(saver);
                saver->FinishChunk();
            }
        }
    } else {
        for (CUIScreen::SAcknowledgment& line : lines) {
            if (saver->StartChunk(CHUNK_LIST_ELEMENT)) {
                line.Serialize(saver);
                saver->FinishChunk();
            }
        }
    }
    saver->FinishChunk();
}

}  // namespace

int CUIScreen::SAcknowledgment::Serialize(IStructureSaver* saver) {
    SerializeStringChunk(saver, CHUNK_ACKNOWLEDGMENT_TEXT, text);
    SerializeField(saver, CHUNK_ACKNOWLEDGMENT_COLOR, color);
    SerializeField(saver, CHUNK_ACKNOWLEDGMENT_TIME, time);
    return 0;
}

int CUIScreen::Serialize(IStructureSaver* saver) {
    CMultipleWindow::Serialize(saver);
    SerializeStringChunk(saver, CHUNK_NAME, sName);
    SerializeField(saver, CHUNK_MOUSE_BUTTONS, nMouseButtons);
    SerializeField(saver, CHUNK_KEY_FLAGS, nKeyFlags);
    SerializeField(saver, CHUNK_LAST_PRESS, oLastPress);
    SerializeField(saver, CHUNK_PREVIOUS_PRESS, oPreviousPress);
    SerializeOutgoing(saver, vOutgoing);
    SerializeAcknowledgments(saver, vAcknowledgments);
    SerializeStringChunk(saver, CHUNK_CHAT_TEXT, sChatText);
    SerializeStringChunk(saver, CHUNK_LAST_CHAT, sLastChat);
    SerializeField(saver, CHUNK_CHAT_REPEATS, nChatRepeats);
    SerializeField(saver, CHUNK_CHAT_OPEN, bChatOpen);
    SerializeField(saver, CHUNK_CHAT_TO_EVERYONE, bChatToEveryone);
    SerializeField(saver, CHUNK_CHAT_CURSOR, nChatCursor);
    SerializeSharedReference(saver, CHUNK_MESSAGE_BOX, pMessageBox, {CLASS_ID_UI_MESSAGE_BOX});
    if (saver->IsReading()) {
        // The editor indexes the text at its cursor.
        nChatCursor = std::clamp(nChatCursor, 0, static_cast<int>(sChatText.size()));
        FetchMouseWheel();
    }
    return 0;
}
