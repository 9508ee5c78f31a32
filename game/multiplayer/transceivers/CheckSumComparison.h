#pragma once
// The comparison of the game-state checksums every machine reports for the
// same block: deviant players, or this machine, are reported out of sync.

#include <cstdint>

// Empties the program's checksum lists, makes one per player number and
// keeps the mask of the players compared.
void ResetCheckSums(uint16_t mask);
// Compares, block by block, the first checksums of the players in the mask
// against ours, posting the out-of-sync notices.
void CompareCheckSums(int me);
