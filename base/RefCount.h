#pragma once
// Reference counting shared by every module. An object created in one module
// is counted and released by code of another, so the count word and the
// release rule below must stay identical everywhere.
//
// Count word: bits 0-11 ordinary references, bits 12-23 owning references (in
// units of 4096), bit 31 set once the contents were cleared. Dropping the last
// owning reference while ordinary ones remain clears the object (an empty,
// invalid shell stays alive for the ordinary holders); dropping the last
// reference of any kind destroys it. A field never carries into the next: a
// field that would pass its maximum stays there and is marked stuck (bit 24
// ordinary, bit 25 owning); a stuck field no longer moves, so the object is
// kept for the rest of the run. Readers of outside data refuse what would
// need more references to one object than a field holds, so only the
// program's own holders can make a field stick. Giving back references that
// are not held is a fault of the program and stops it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

class IStructureSaver;

// The fixed argument pairs of the two kinds of reference.
constexpr int REF_ORDINARY = 1;
constexpr int REF_OWNING = 4096;
constexpr int REF_MASK_ORDINARY = 0x7FFFFFFF;
constexpr int REF_MASK_OWNING = 0xFFF000;

class IRefCount {
public:
    // The mask is not used.
    virtual void AddRef(int n, int mask) = 0;
    // `mask` selects the references whose disappearance clears the object.
    virtual void Release(int n, int mask) = 0;
    // 1 until the contents were cleared, then 0.
    virtual int IsValid() const = 0;
    // A native handle of the implementation for a kind number; 0 by default.
    virtual int GetNativeHandle(int kind) = 0;
    // Writes or reads the object's state; 0 by default.
    virtual int Serialize(IStructureSaver* saver) = 0;

protected:
    ~IRefCount() = default;
};

constexpr uint32_t REF_INVALID_FLAG = 0x80000000u;

// The most references of one kind a count word holds.
constexpr uint32_t REF_FIELD_MAX = 0xFFF;
constexpr int REF_OWNING_SHIFT = 12;
// References of each kind that readers of outside data leave free, for the
// short-lived ones the program takes while it runs.
constexpr uint32_t REF_KEPT_FREE = 256;

// The references of one kind (REF_ORDINARY or REF_OWNING) in a count word.
constexpr uint32_t ReferencesOfKind(uint32_t word, int kind) {
    return (kind == REF_OWNING ? word >> REF_OWNING_SHIFT : word) & REF_FIELD_MAX;
}

constexpr uint32_t REF_STUCK_ORDINARY = 1u << 24;
constexpr uint32_t REF_STUCK_OWNING = 1u << 25;

// A count word changed by n references (a negative n gives them back, without
// the release rule), and what went wrong on the way.
struct SReferenceChange {
    uint32_t word;
    // A field reached its maximum with this change and is stuck from now on.
    bool stuck;
    // n gives back more than a field holds, or names more than both fields.
    bool fault;
};

constexpr SReferenceChange ChangeReferences(uint32_t word, int n) {
    SReferenceChange change{word, false, false};
    const bool adding = n >= 0;
    const uint32_t amount = adding ? static_cast<uint32_t>(n) : 0u - static_cast<uint32_t>(n);
    if ((amount >> (2 * REF_OWNING_SHIFT)) != 0) {
        change.fault = true;
        return change;
    }
    for (const int shift : {0, REF_OWNING_SHIFT}) {
        const uint32_t stuckFlag = shift == 0 ? REF_STUCK_ORDINARY : REF_STUCK_OWNING;
        const uint32_t part = (amount >> shift) & REF_FIELD_MAX;
        const uint32_t held = (word >> shift) & REF_FIELD_MAX;
        if (part == 0 || (word & stuckFlag) != 0)
            continue;
        uint32_t now = 0;
        if (!adding) {
            if (part > held) {
                change.fault = true;
                return change;
            }
            now = held - part;
        } else if (part > REF_FIELD_MAX - held) {
            now = REF_FIELD_MAX;
            change.word |= stuckFlag;
            change.stuck = true;
        } else {
            now = held + part;
        }
        change.word = (change.word & ~(REF_FIELD_MAX << shift)) | (now << shift);
    }
    return change;
}

// Whether an object with this count word can take `more` references of the
// kind from outside data and still leave REF_KEPT_FREE of them.
constexpr bool HasRoomToRead(uint32_t word, int kind, size_t more) {
    return more <= REF_FIELD_MAX - REF_KEPT_FREE -
                       std::min(ReferencesOfKind(word, kind), REF_FIELD_MAX - REF_KEPT_FREE);
}

// Says on the debugger line that a field of the object's count word is stuck,
// and tells a leak checker that the object is kept on purpose.
void ReportReferencesStuck(const void* object, uint32_t word, int n);
// Says which count word was changed by references it does not hold, and ends
// the program.
[[noreturn]] void StopReferenceFault(uint32_t word, int n);

// The count word of every CTRefCount, apart from the interface, so that a
// reader holding any counted object can see how many references it has.
class __attribute__((visibility("default"))) CRefCountWord {
public:
    uint32_t GetRefCountWord() const { return nRefCount; }

private:
    template <class I>
    friend class CTRefCount;
    uint32_t nRefCount = 0;
};

// HasRoomToRead for any counted object (T polymorphic); true for one whose
// count word is its own affair.
template <class T>
bool HasRoomToRead(const T* object, int kind, size_t more = 1) {
    const auto* counted = dynamic_cast<const CRefCountWord*>(object);
    return counted == nullptr || HasRoomToRead(counted->GetRefCountWord(), kind, more);
}

// Implements IRefCount for interface I. A new object has count 0: its creator
// hands it out unheld and the first holder takes the first reference.
template <class I>
class CTRefCount : public I, public CRefCountWord {
public:
    // A full field sticks rather than carry: a carry would turn ordinary
    // references into owning ones, and the object would be cleared or freed
    // while held.
    void AddRef(int n, int /*mask*/) override { nRefCount = Changed(n); }

    void Release(int n, int mask) override {
        const uint32_t remaining = nRefCount = Changed(-n);
        if ((remaining & ~REF_INVALID_FLAG) == 0) {
            delete this;
            return;
        }
        if ((remaining & static_cast<uint32_t>(mask)) != 0)
            return;
        // The last owning reference went while ordinary ones remain. The
        // extra reference keeps us alive should ClearContents drop the last
        // outside one.
        AddRef(REF_ORDINARY, REF_MASK_ORDINARY);
        ClearContents();
        nRefCount |= REF_INVALID_FLAG;
        Release(REF_ORDINARY, REF_MASK_ORDINARY);
    }

    int IsValid() const override { return (nRefCount & REF_INVALID_FLAG) == 0 ? 1 : 0; }
    int GetNativeHandle(int /*kind*/) override { return 0; }
    int Serialize(IStructureSaver* /*saver*/) override { return 0; }

protected:
    // Releases every reference and container the object holds and returns it
    // to the state of a fresh object, keeping the count word.
    virtual void ClearContents() {}

private:
    uint32_t Changed(int n) const {
        const SReferenceChange change = ChangeReferences(nRefCount, n);
        if (change.fault)
            StopReferenceFault(nRefCount, n);
        if (change.stuck)
            ReportReferencesStuck(this, nRefCount, n);
        return change.word;
    }

public:
    virtual ~CTRefCount() = default;
};

// Holds one reference of a fixed kind on a T; null allowed. Reading never
// changes the count.
template <class T, int N, int ReleaseMask>
class CTRefHolder {
public:
    // The kind of reference held, REF_ORDINARY or REF_OWNING.
    static constexpr int KIND = N;

    CTRefHolder() = default;
    CTRefHolder(T* object) : pObject(object) {
        if (pObject)
            pObject->AddRef(N, REF_MASK_ORDINARY);
    }
    CTRefHolder(const CTRefHolder& other) : CTRefHolder(other.pObject) {}
    CTRefHolder(CTRefHolder&& other) noexcept : pObject(std::exchange(other.pObject, nullptr)) {}
    ~CTRefHolder() { Reset(); }

    // Takes the new reference before dropping the old one, so assigning the
    // object already held never destroys it.
    CTRefHolder& operator=(T* object) {
        if (object)
            object->AddRef(N, REF_MASK_ORDINARY);
        if (T* old = std::exchange(pObject, object))
            old->Release(N, ReleaseMask);
        return *this;
    }
    void Assign(T* object) { *this = object; }
    CTRefHolder& operator=(const CTRefHolder& other) { return *this = other.pObject; }
    CTRefHolder& operator=(CTRefHolder&& other) noexcept {
        if (this != &other) {
            if (T* old = std::exchange(pObject, std::exchange(other.pObject, nullptr)))
                old->Release(N, ReleaseMask);
        }
        return *this;
    }

    void Reset() {
        if (T* old = std::exchange(pObject, nullptr))
            old->Release(N, ReleaseMask);
    }

    T* Get() const { return pObject; }
    operator T*() const { return pObject; }
    T* operator->() const { return pObject; }

private:
    T* pObject = nullptr;
};

template <class T>
using CRefPtr = CTRefHolder<T, REF_ORDINARY, REF_MASK_ORDINARY>;
template <class T>
using COwnerPtr = CTRefHolder<T, REF_OWNING, REF_MASK_OWNING>;
