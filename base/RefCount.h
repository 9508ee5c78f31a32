#pragma once
// Reference counting shared by every module. An object created in one module
// is counted and released by code of another, so the count word and the
// release rule below must stay identical everywhere.
//
// Count word: bits 0-11 ordinary references, bits 12-23 owning references (in
// units of 4096), bit 31 set once the contents were cleared. Dropping the last
// owning reference while ordinary ones remain clears the object (an empty,
// invalid shell stays alive for the ordinary holders); dropping the last
// reference of any kind destroys it. A field never carries into the next:
// AddRef stops the program rather than let it, and readers of outside data
// refuse what would need more references to one object than a field holds.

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

// Whether adding n to the count word would carry out of either field.
constexpr bool WouldCarry(uint32_t word, uint32_t n) {
    const uint32_t ordinary = (word & REF_FIELD_MAX) + (n & REF_FIELD_MAX);
    const uint32_t owning =
        ReferencesOfKind(word, REF_OWNING) + ReferencesOfKind(n, REF_OWNING) + (ordinary >> REF_OWNING_SHIFT);
    return ordinary > REF_FIELD_MAX || owning > REF_FIELD_MAX || (n >> (2 * REF_OWNING_SHIFT)) != 0;
}

// Whether an object with this count word can take `more` references of the
// kind from outside data and still leave REF_KEPT_FREE of them.
constexpr bool HasRoomToRead(uint32_t word, int kind, size_t more) {
    return more <= REF_FIELD_MAX - REF_KEPT_FREE -
                       std::min(ReferencesOfKind(word, kind), REF_FIELD_MAX - REF_KEPT_FREE);
}

// Says which count word was about to carry, and ends the program.
[[noreturn]] void StopReferenceCarry(uint32_t word, int n);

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
    // Checked in every build: a carry would turn ordinary references into
    // owning ones, and the object would be cleared or freed while held.
    void AddRef(int n, int /*mask*/) override {
        if (n > 0 && WouldCarry(nRefCount, static_cast<uint32_t>(n)))
            StopReferenceCarry(nRefCount, n);
        nRefCount += static_cast<uint32_t>(n);
    }

    void Release(int n, int mask) override {
        const uint32_t remaining = nRefCount -= static_cast<uint32_t>(n);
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
