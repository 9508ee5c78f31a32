#include "base/Crc32.h"

#include <zlib.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// zlib's own checksum: any length, any machine.
uint32_t TableCrc32(uint32_t crc, const uint8_t* bytes, size_t count) {
    return static_cast<uint32_t>(crc32_z(crc, bytes, count));
}

using CrcFunction = uint32_t (*)(uint32_t, const uint8_t*, size_t);

#if defined(__x86_64__)

// Below this a fold does not pay for its set-up.
constexpr size_t FOLD_MIN = 64;

// Carry-less multiplication folds sixteen bytes at a time where a table
// takes one or a few; the archives inflate entries of many kilobytes, and
// their check ran at a fifth of the inflation's time.
#define CRC32_FOLD_TARGET __attribute__((target("pclmul,sse4.1")))

// Multiplies both halves of `x` by the two constants of `k` and adds `next`:
// `x` moved forward over the distance the constants stand for.
CRC32_FOLD_TARGET __m128i Fold(__m128i x, __m128i k, __m128i next) {
    const __m128i low = _mm_clmulepi64_si128(x, k, 0x00);
    const __m128i high = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

CRC32_FOLD_TARGET __m128i Load(const uint8_t* bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

// The checksum of whole 16-byte blocks, at least four of them, over the
// register form of the running value (inverted, as it stands between bytes).
// Four lanes are folded side by side, then into one, then reduced to 32 bits
// (Barrett reduction by the reflected polynomial).
CRC32_FOLD_TARGET uint32_t FoldBlocks(uint32_t state, const uint8_t* bytes, size_t count) {
    // x^(512±32) and x^(128±32) modulo the polynomial, bit-reflected.
    const __m128i by64 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    const __m128i by16 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    const __m128i by8 = _mm_set_epi64x(0, 0x163cd6124);
    // x^64 divided by the polynomial, and the polynomial itself.
    const __m128i barrett = _mm_set_epi64x(0x1f7011641, 0x1db710641);
    const __m128i low32 = _mm_setr_epi32(-1, 0, 0, 0);

    __m128i x1 = _mm_xor_si128(Load(bytes), _mm_cvtsi32_si128(static_cast<int>(state)));
    __m128i x2 = Load(bytes + 16);
    __m128i x3 = Load(bytes + 32);
    __m128i x4 = Load(bytes + 48);
    bytes += 64;
    count -= 64;
    for (; count >= 64; bytes += 64, count -= 64) {
        x1 = Fold(x1, by64, Load(bytes));
        x2 = Fold(x2, by64, Load(bytes + 16));
        x3 = Fold(x3, by64, Load(bytes + 32));
        x4 = Fold(x4, by64, Load(bytes + 48));
    }
    x1 = Fold(Fold(Fold(x1, by16, x2), by16, x3), by16, x4);
    for (; count >= 16; bytes += 16, count -= 16)
        x1 = Fold(x1, by16, Load(bytes));

    // 128 bits to 64, then to 32 with the constant for eight bytes.
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(by16, x1, 0x01));
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 4), _mm_clmulepi64_si128(_mm_and_si128(x1, low32), by8, 0x00));
    const __m128i quotient = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x10);
    const __m128i product = _mm_clmulepi64_si128(_mm_and_si128(quotient, low32), barrett, 0x00);
    return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(x1, product), 1));
}

#undef CRC32_FOLD_TARGET

uint32_t FoldingCrc32(uint32_t crc, const uint8_t* bytes, size_t count) {
    if (count < FOLD_MIN)
        return TableCrc32(crc, bytes, count);
    const size_t blocks = count & ~size_t{15};
    crc = ~FoldBlocks(~crc, bytes, blocks);
    return TableCrc32(crc, bytes + blocks, count - blocks);
}

CrcFunction ChooseCrc32() {
    __builtin_cpu_init();
    const bool canFold = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return canFold ? FoldingCrc32 : TableCrc32;
}

#else

CrcFunction ChooseCrc32() { return TableCrc32; }

#endif

}  // namespace

uint32_t Crc32(uint32_t crc, const void* bytes, size_t count) {
    if (bytes == nullptr)
        return 0;
    // Chosen on first use, so that a checksum taken while statics are still
    // being made finds it ready.
    static const CrcFunction chosen = ChooseCrc32();
    return chosen(crc, static_cast<const uint8_t*>(bytes), count);
}
