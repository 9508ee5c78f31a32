#pragma once
// What the tests of the terrain records share: records read from XML text,
// check-value images packed by hand and run through zlib's crc32 (so that
// expected check values do not come from the code under test), and seeds
// of the C runtime's generator that make its next number a chosen one.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/crt/Rand.h"
#include "tests/game/database/RecordText.h"

// A record read from the element "RPG" with the attributes and children given.
template <class T>
T ReadRPG(const std::string& attributes, const std::string& children = "") {
    T record;
    ReadRecordText(record, RecordXML("RPG", attributes, children), "RPG");
    return record;
}

// The container `key` of int items, the numbers given apart by spaces.
inline std::string NumberList(const std::string& key, const std::string& numbers) {
    std::string items;
    std::istringstream words(numbers);
    for (std::string word; words >> word;)
        items += "<item data=\"" + word + "\"/>";
    return "<" + key + ">" + items + "</" + key + ">";
}

// Little-endian bytes; floats by their bit patterns.
struct SImage {
    std::vector<uint8_t> bytes;

    SImage& Int(int32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
        return *this;
    }
    SImage& Float(float value) {
        int32_t pattern = 0;
        std::memcpy(&pattern, &value, sizeof(pattern));
        return Int(pattern);
    }
    SImage& Byte(uint8_t value) {
        bytes.push_back(value);
        return *this;
    }
    uint32_t Crc(uint32_t start) const {
        return static_cast<uint32_t>(crc32(start, bytes.data(), static_cast<uInt>(bytes.size())));
    }
};

// Crc32 started from b over the four bytes of a.
inline uint32_t FoldOf(uint32_t a, uint32_t b) { return SImage().Int(static_cast<int32_t>(a)).Crc(b); }

// The static-object value of a record with the default hit points and
// armour, the AIClasses given and no Burn.
inline uint32_t DefaultStaticObjectValue(int32_t aiClasses) {
    SImage hitPoints;
    hitPoints.Float(100).Float(1);
    for (int side = 0; side < ARMOR_SIDES; ++side)
        hitPoints.Int(40).Int(90).Float(1);
    return SImage().Int(aiClasses).Byte(0).Crc(hitPoints.Crc(0));
}

// Seeds NCrt::srand so that the next NCrt::rand() gives `wanted`.
inline void SeedNextRand(int wanted) {
    for (uint32_t seed = 0; seed < 0x1000000; ++seed) {
        uint32_t state = seed;
        if (NCrt::RandStep(state) == wanted) {
            NCrt::srand(seed);
            return;
        }
    }
    FAIL() << "no seed gives " << wanted;
}
