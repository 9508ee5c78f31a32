/*
 * Serves as an independent ISAAC to compare results with. The caller fills rsl with the seed,
 * RandInit mixes it into mem and runs Isaac once, and the 256 results are then read from rsl. Each
 * further call of Isaac replaces them and carries mem, a, b and c on.
 */
#pragma once

#include <cstdint>

// ISAAC written again from its published description, in the pointer-walking
// form of the original, to check the production code against.
struct SReferenceIsaac {
    uint32_t cnt, rsl[256], mem[256], a, b, c;

    // Masking after the shift picks the word that x addresses as a byte offset into the table,
    // wrapped at its end: x = 0x404 gives 0x101 and then index 1.
    static uint32_t Ind(const uint32_t* mm, uint32_t x) { return mm[(x >> 2) & 0xFF]; }

    void Step(uint32_t mixed, uint32_t*& m, uint32_t*& m2, uint32_t*& r, uint32_t& aa, uint32_t& bb) {
        // Read first, because *m is overwritten below while its old value still goes into the
        // result.
        const uint32_t x = *m;
        aa = (aa ^ mixed) + *(m2++);
        const uint32_t y = Ind(mem, x) + aa + bb;
        *(m++) = y;
        *(r++) = bb = Ind(mem, y >> 8) + x;
    }

    void Isaac() {
        uint32_t aa = a, bb = b + (++c);
        uint32_t *m = mem, *m2 = mem + 128, *r = rsl, *mend = mem + 128;
        while (m < mend) {
            Step(aa << 13, m, m2, r, aa, bb);
            Step(aa >> 6, m, m2, r, aa, bb);
            Step(aa << 2, m, m2, r, aa, bb);
            Step(aa >> 16, m, m2, r, aa, bb);
        }
        // m goes on from the middle while m2 starts over, so each half is mixed with the other.
        m2 = mem;
        while (m2 < mend) {
            Step(aa << 13, m, m2, r, aa, bb);
            Step(aa >> 6, m, m2, r, aa, bb);
            Step(aa << 2, m, m2, r, aa, bb);
            Step(aa >> 16, m, m2, r, aa, bb);
        }
        a = aa;
        b = bb;
    }

    static void Mix(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, uint32_t& e, uint32_t& f, uint32_t& g,
                    uint32_t& h) {
        a ^= b << 11;
        d += a;
        b += c;
        b ^= c >> 2;
        e += b;
        c += d;
        c ^= d << 8;
        f += c;
        d += e;
        d ^= e >> 16;
        g += d;
        e += f;
        e ^= f << 10;
        h += e;
        f += g;
        f ^= g >> 4;
        a += f;
        g += h;
        g ^= h << 8;
        b += g;
        h += a;
        h ^= a >> 9;
        c += h;
        a += b;
    }

    void RandInit() {
        a = b = c = 0;
        uint32_t w[8];
        for (uint32_t& x : w)
            x = 0x9e3779b9;
        for (int i = 0; i < 4; ++i)
            Mix(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]);
        // The pass over rsl writes all of mem before the second pass reads it, so what mem held
        // earlier does not matter.
        for (const uint32_t* source : {rsl, mem}) {
            for (int i = 0; i < 256; i += 8) {
                for (int j = 0; j < 8; ++j)
                    w[j] += source[i + j];
                Mix(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]);
                for (int j = 0; j < 8; ++j)
                    mem[i + j] = w[j];
            }
        }
        Isaac();
        cnt = 256;
    }
};
