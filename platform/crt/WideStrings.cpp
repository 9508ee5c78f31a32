#include "platform/crt/WideStrings.h"

namespace NCrt {

namespace {

wchar_t FoldAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

}  // namespace

int _wcsicmp(const wchar_t* a, const wchar_t* b) {
    for (;; ++a, ++b) {
        const wchar_t left = FoldAscii(*a);
        const wchar_t right = FoldAscii(*b);
        if (left != right || left == L'\0') {
            // By unsigned code, as the runtime compares UTF-16 units.
            return static_cast<int>(static_cast<unsigned>(left)) -
                   static_cast<int>(static_cast<unsigned>(right));
        }
    }
}

}  // namespace NCrt
