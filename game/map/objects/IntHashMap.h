#pragma once
// A hash map from int keys whose walking order is part of the map format: the
// map's writers and its checksum walk it, so every machine must walk the same
// entries in the same order. Buckets are visited in ascending index and each
// chain from its head; a key's bucket is the key as an unsigned number modulo
// the bucket count; a new key goes to the head of its chain. The table starts
// with 193 buckets and grows along a fixed list of primes, moving the nodes
// bucket by bucket, each chain from its head, to the heads of their new
// chains. With fewer than 193 keys that all lie in 0..192, the walk is in
// ascending key order.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace NIntHashMap {

constexpr uint32_t PRIMES[] = {
    53u,        97u,        193u,       389u,       769u,        1543u,       3079u,
    6151u,      12289u,     24593u,     49157u,     98317u,      196613u,     393241u,
    786433u,    1572869u,   3145739u,   6291469u,   12582917u,   25165843u,   50331653u,
    100663319u, 201326611u, 402653189u, 805306457u, 1610612741u, 3221225473u, 4294967291u,
};

// The first prime of the list not below `count`; the last one past it.
constexpr uint32_t BucketCountFor(uint64_t count) {
    for (uint32_t prime : PRIMES)
        if (prime >= count)
            return prime;
    return PRIMES[std::size(PRIMES) - 1];
}

constexpr uint32_t FIRST_BUCKET_COUNT = BucketCountFor(100);

}  // namespace NIntHashMap

template <class T>
class CTIntHashMap {
public:
    CTIntHashMap() : vBuckets(NIntHashMap::FIRST_BUCKET_COUNT, nullptr) {}
    CTIntHashMap(const CTIntHashMap& other) : vBuckets(other.vBuckets.size(), nullptr) { CopyChains(other); }
    CTIntHashMap(CTIntHashMap&& other) noexcept : CTIntHashMap() { Swap(other); }
    CTIntHashMap& operator=(CTIntHashMap other) noexcept {
        Swap(other);
        return *this;
    }
    ~CTIntHashMap() { Clear(); }

    size_t GetCount() const { return nCount; }
    size_t GetBucketCount() const { return vBuckets.size(); }

    // Removes every entry and keeps the bucket count.
    void Clear() {
        for (SNode*& head : vBuckets) {
            while (head != nullptr) {
                std::unique_ptr<SNode> node(head);
                head = node->next;
            }
        }
        nCount = 0;
    }

    // The entry of the key, inserted with a default value when the key is new.
    T& operator[](int key) {
        if (T* value = Find(key))
            return *value;
        Grow(nCount + 1);
        SNode*& head = vBuckets[BucketOf(key, vBuckets.size())];
        head = new SNode{key, T{}, head};
        ++nCount;
        return head->value;
    }

    // The value of the key, or null; the table keeps it.
    T* Find(int key) {
        SNode* node = FindNode(key);
        return node ? &node->value : nullptr;
    }
    const T* Find(int key) const { return const_cast<CTIntHashMap*>(this)->Find(key); }

    // Calls visit(key, value) for every entry in walking order.
    template <class F>
    void ForEach(F visit) {
        for (SNode* head : vBuckets)
            for (SNode* node = head; node != nullptr; node = node->next)
                visit(node->key, node->value);
    }
    template <class F>
    void ForEach(F visit) const {
        for (const SNode* head : vBuckets)
            for (const SNode* node = head; node != nullptr; node = node->next)
                visit(node->key, static_cast<const T&>(node->value));
    }

    // Equal when they hold the same keys with equal values, in any order.
    bool operator==(const CTIntHashMap& other) const {
        bool equal = nCount == other.nCount;
        ForEach([&](int key, const T& value) {
            const T* found = other.Find(key);
            equal = equal && found != nullptr && *found == value;
        });
        return equal;
    }

private:
    struct SNode {
        int key;
        T value;
        SNode* next;
    };

    static size_t BucketOf(int key, size_t bucketCount) { return static_cast<uint32_t>(key) % bucketCount; }

    SNode* FindNode(int key) const {
        for (SNode* node = vBuckets[BucketOf(key, vBuckets.size())]; node != nullptr; node = node->next)
            if (node->key == key)
                return node;
        return nullptr;
    }

    void Grow(size_t wanted) {
        if (wanted <= vBuckets.size())
            return;
        const uint32_t bucketCount = NIntHashMap::BucketCountFor(wanted);
        if (bucketCount <= vBuckets.size())
            return;
        std::vector<SNode*> buckets(bucketCount, nullptr);
        for (SNode*& head : vBuckets) {
            while (head != nullptr) {
                SNode* node = head;
                head = node->next;
                SNode*& target = buckets[BucketOf(node->key, buckets.size())];
                node->next = target;
                target = node;
            }
        }
        vBuckets.swap(buckets);
    }

    // Copies chain by chain, each node after the one before it, so the copy
    // walks in the same order as the original.
    void CopyChains(const CTIntHashMap& other) {
        for (size_t bucket = 0; bucket < other.vBuckets.size(); ++bucket) {
            SNode** tail = &vBuckets[bucket];
            for (const SNode* node = other.vBuckets[bucket]; node != nullptr; node = node->next) {
                *tail = new SNode{node->key, node->value, nullptr};
                tail = &(*tail)->next;
                ++nCount;
            }
        }
    }

    void Swap(CTIntHashMap& other) noexcept {
        vBuckets.swap(other.vBuckets);
        std::swap(nCount, other.nCount);
    }

    std::vector<SNode*> vBuckets;
    size_t nCount = 0;
};
