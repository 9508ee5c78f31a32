#pragma once
// The stripe descriptions of one load. While a cache lives, every road or
// river read on its thread takes its description from it: each description
// file is opened and read the first time a stripe names it, and every later
// stripe naming it gets a copy of what was read then. A map's terrain opens
// one for the whole of its read, so a map of thousands of roads laid from
// one description reads that file once.
//
// What each stripe copies is bounded: a description whose layers, with their
// texture names, and sound name would take more than MAX_DESCRIPTION_BYTES
// is refused like a missing file, as is every description file past the
// first MAX_DESCRIPTION_FILES names of one load. What a load hands out in
// all is bounded too, by the bytes of the stripes it reads where they are
// known: tiny stripes by the million naming one heavy description would
// otherwise each take a copy. Past that budget the stripes keep the
// description the map holds. Refusals are told on the debugger once each.

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>

#include "game/map/stripes/VectorStripeObjectDesc.h"

class CVSODescriptionCache {
public:
    // What a description may bring into every stripe laid from it; real ones
    // bring a few layers.
    static constexpr size_t MAX_DESCRIPTION_BYTES = 8192;
    // The description files one load reads; real maps name a handful.
    static constexpr size_t MAX_DESCRIPTION_FILES = 256;
    // What one load hands out in all: this much, and as many bytes again per
    // byte of stripes read as DESCRIPTION_BYTES_PER_STRIPE_BYTE says. A real
    // stripe holds more bytes of points than its description brings.
    static constexpr size_t MIN_LOAD_BYTES = 1024 * 1024;
    static constexpr size_t DESCRIPTION_BYTES_PER_STRIPE_BYTE = 4;
    // ...or this much, when the stripes' bytes are not known.
    static constexpr size_t MAX_UNSIZED_LOAD_BYTES = 16 * 1024 * 1024;

    // Opens a load on this thread for the object's life, of stripes taking
    // `stripeBytes` bytes where given. Within a load already open it does
    // nothing: the outer load goes on, with its own budget.
    CVSODescriptionCache();
    explicit CVSODescriptionCache(size_t stripeBytes);
    ~CVSODescriptionCache();
    CVSODescriptionCache(const CVSODescriptionCache&) = delete;
    CVSODescriptionCache& operator=(const CVSODescriptionCache&) = delete;

    // Replaces `description` with the one in the file `name` + ".xml" of the
    // main data storage, read through the open load (or alone, outside any).
    // `description` stays unchanged when the file does not open or is
    // refused; a file without the description element gives the default
    // description.
    static void Refresh(const std::string& name, SVectorStripeObjectDesc& description);

    // A description file as read.
    struct SRead {
        SVectorStripeObjectDesc description;
        size_t bytes;  // what a copy adds to a stripe
    };

private:
    void Open(size_t budget);
    void Copy(const std::string& name, SVectorStripeObjectDesc& description);

    // By name as the stripes wrote it; no value for a file that did not open
    // or was refused.
    std::unordered_map<std::string, std::optional<SRead>> mDescriptions;
    size_t nBudget = 0;
    size_t nHandedOut = 0;
    bool bOpened = false;
    bool bToldFilesRefused = false;
    bool bToldBudgetSpent = false;
};
