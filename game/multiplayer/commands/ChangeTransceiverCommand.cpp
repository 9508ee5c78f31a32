/*
 * Replaces the program's registered transceiver. Configure turns the text parameter into the
 * class, the kind and the servers-list flag, and Exec later creates, initialises and registers the
 * object they describe.
 */
#include "game/multiplayer/commands/ChangeTransceiverCommand.h"

#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "base/ObjectFactory.h"
#include "base/StringFormat.h"
#include "base/Strings.h"
#include "game/multiplayer/ITransceiver.h"
#include "game/multiplayer/transceivers/MultiPlayerTransceiver.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/serial/ValueForms.h"

namespace {

// Class, kind, and a word asking for the servers list.
constexpr size_t WORDS_WITH_SERVERS_LIST = 3;

}  // namespace

CChangeTransceiverCommand::~CChangeTransceiverCommand() = default;

void CChangeTransceiverCommand::Exec(IMainLoop* /*mainLoop*/) {
    const SKavioBinding& kavio = GetKavioBinding();
    IObjectFactory* factory = kavio.pSLS != nullptr ? kavio.pSLS->GetFactory() : nullptr;
    if (factory == nullptr || kavio.pSingleton == nullptr)
        return;
    // `created` owns the new object until Register; `transceiver` is only a view of it.
    CRefPtr<IRefCount> created = factory->CreateObject(nClassID);
    auto* transceiver = dynamic_cast<ITransceiver*>(created.Get());
    if (transceiver == nullptr) {
        DebugTrace("Can't create transceiver 0x%.8x - the current one is kept\n",
                   static_cast<unsigned>(nClassID));
        return;
    }
    auto* current = FindSingleton<ITransceiver>(kavio.pSingleton, SINGLETON_TRANSCEIVER);
    // Only a multi-player transceiver is told it is done. With none registered the cast gives null
    // and the call is skipped.
    if (dynamic_cast<CMultiPlayerTransceiver*>(static_cast<IRefCount*>(current)) != nullptr)
        current->Done();
    // `current` must not be used from here on, as removal may release it. Until Register the slot
    // is empty, so Init gets the singletons without a transceiver among them.
    kavio.pSingleton->Remove(SINGLETON_TRANSCEIVER);
    transceiver->Init(kavio.pSingleton, nKind);
    if (bShowServersList)
        transceiver->ShowServersList();
    kavio.pSingleton->Register(SINGLETON_TRANSCEIVER, transceiver);
}

void CChangeTransceiverCommand::Configure(const char* param) {
    if (param == nullptr)
        return;
    std::vector<std::string> words;
    SplitStringWithBrackets(param, words, ' ');
    if (words.empty())
        return;
    nClassID = ParseInt(words[0].c_str());
    nKind = words.size() >= 2 ? ParseInt(words[1].c_str()) : -1;
    // "7 2 list" gives class 7, kind 2 and the list; "7" alone gives kind -1 and no list. The test
    // is for exactly three words, so a fourth turns the list off.
    bShowServersList = words.size() == WORDS_WITH_SERVERS_LIST;
}

int CChangeTransceiverCommand::Serialize(IStructureSaver* saver) {
    SerializeChunk(saver, CHUNK_CLASS_ID, nClassID);
    SerializeChunk(saver, CHUNK_TIME, nTime);
    return 0;
}

void CChangeTransceiverCommand::ClearContents() {
    nClassID = -1;
    nTime = 0;
}
