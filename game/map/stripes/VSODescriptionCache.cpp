/*
 * Hands stripe descriptions out during a load, reading a named file at most once and copying the
 * result under a byte budget. The first cache constructed on a thread registers itself in a
 * thread-local pointer, where Refresh finds it, so stripes need no reference to it. Copy looks the
 * name up, reads the file if the name is new, and charges the budget before it assigns the
 * description.
 */
#include "game/map/stripes/VSODescriptionCache.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/map/serial/TreeForms.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/ISingleton.h"
#include "platform/com/ComError.h"

namespace {

// The load open on this thread; null outside any.
thread_local CVSODescriptionCache* pOpenLoad = nullptr;

size_t LayerBytes(const SVSOLayer& layer) { return sizeof(SVSOLayer) + layer.Texture.size(); }

// What a copy of the description adds to a stripe beyond its fixed members.
size_t CopiedBytes(const SVectorStripeObjectDesc& description) {
    // Bottom lies inside the stripe itself, so only its texture name counts here, while the layers
    // of the two lists count whole.
    size_t bytes = description.Bottom.Texture.size() + description.AmbientSound.size();
    for (const auto* layers : {&description.BottomBorders, &description.Layers})
        for (const SVSOLayer& layer : *layers)
            bytes += LayerBytes(layer);
    return bytes;
}

std::optional<CVSODescriptionCache::SRead> ReadDescriptionFile(const std::string& name) {
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    if (storage == nullptr)
        return std::nullopt;
    // The storage refuses a name that would leave its root, as if the file
    // were missing.
    CRefPtr<IDataStream> stream =
        storage->OpenStream((name + DESCRIPTION_EXTENSION).c_str(), STREAM_ACCESS_READ);
    if (!stream)
        return std::nullopt;
    SVectorStripeObjectDesc description;
    CRefPtr<IDataTree> tree = GetKavioBinding().pSLS->CreateDataTreeXML(stream, DTM_READ, DESCRIPTION_ROOT);
    // An exception can come after some members are filled; the handler goes back to defaults so
    // that no half-read description is kept.
    try {
        SerializeTreeRecordAltEntry(tree, VSO_DESCRIPTION_ELEMENT, description);
    } catch (const _com_error&) {
        // A file that does not parse has no description element either.
        description = SVectorStripeObjectDesc();
    }
    const size_t bytes = CopiedBytes(description);
    if (bytes > CVSODescriptionCache::MAX_DESCRIPTION_BYTES) {
        DebugTrace(
            "Stripe description \"%s\" would add %zu bytes to each of its stripes, more than %zu: they keep "
            "the description the map holds.\n",
            name.c_str(), bytes, CVSODescriptionCache::MAX_DESCRIPTION_BYTES);
        return std::nullopt;
    }
    return CVSODescriptionCache::SRead{std::move(description), bytes};
}

}  // namespace

CVSODescriptionCache::CVSODescriptionCache() { Open(MAX_UNSIZED_LOAD_BYTES); }

CVSODescriptionCache::CVSODescriptionCache(size_t stripeBytes) {
    // The cap keeps the sum below from wrapping past SIZE_MAX. For 1,000,000 stripe bytes the
    // budget is 1,048,576 + 4 * 1,000,000 = 5,048,576 bytes.
    const size_t most = (SIZE_MAX - MIN_LOAD_BYTES) / DESCRIPTION_BYTES_PER_STRIPE_BYTE;
    Open(MIN_LOAD_BYTES + DESCRIPTION_BYTES_PER_STRIPE_BYTE * std::min(stripeBytes, most));
}

void CVSODescriptionCache::Open(size_t budget) {
    // A nested cache keeps bOpened false, so its destructor leaves the outer load's pointer in
    // place.
    if (pOpenLoad != nullptr)
        return;
    pOpenLoad = this;
    bOpened = true;
    nBudget = budget;
}

// The pointer belongs to the thread, so the cache must be destroyed on the thread that opened it.
CVSODescriptionCache::~CVSODescriptionCache() {
    if (bOpened)
        pOpenLoad = nullptr;
}

void CVSODescriptionCache::Refresh(const std::string& name, SVectorStripeObjectDesc& description) {
    if (pOpenLoad != nullptr) {
        pOpenLoad->Copy(name, description);
        return;
    }
    // This cache lasts for one call, so outside a load every call opens the file again.
    CVSODescriptionCache alone;
    alone.Copy(name, description);
}

void CVSODescriptionCache::Copy(const std::string& name, SVectorStripeObjectDesc& description) {
    auto found = mDescriptions.find(name);
    if (found == mDescriptions.end()) {
        // Names whose file failed count towards the limit too; names already held are still served
        // once it is reached.
        if (mDescriptions.size() >= MAX_DESCRIPTION_FILES) {
            if (!bToldFilesRefused)
                DebugTrace(
                    "Stripes name more than %zu description files; the stripes naming the others keep the "
                    "description the map holds.\n",
                    MAX_DESCRIPTION_FILES);
            bToldFilesRefused = true;
            return;
        }
        // An empty result is stored as well, so a missing file is tried once per load and not once
        // per stripe.
        found = mDescriptions.emplace(name, ReadDescriptionFile(name)).first;
    }
    if (!found->second)
        return;
    const SRead& read = *found->second;
    // nHandedOut never passes nBudget, so the subtraction cannot wrap. With 100 bytes left, a
    // description of 120 is refused and one of 80 leaves 20.
    if (read.bytes > nBudget - nHandedOut) {
        if (!bToldBudgetSpent)
            DebugTrace(
                "Stripe descriptions have handed out %zu bytes, all this map's stripes may take; the stripes "
                "after keep the description the map holds.\n",
                nHandedOut);
        bToldBudgetSpent = true;
        return;
    }
    nHandedOut += read.bytes;
    description = read.description;
}
