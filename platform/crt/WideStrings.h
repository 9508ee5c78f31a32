#pragma once
// The Windows C runtime's case-blind wide comparison, in the runtime's
// default "C" locale: only the ASCII letters A to Z fold, to lower case,
// and characters then compare by their code. glibc's wcscasecmp folds by
// the user's locale, which would order a list differently from one user to
// the next.

namespace NCrt {

// Below 0, 0 or above 0 as `a` sorts before, with or after `b`.
int _wcsicmp(const wchar_t* a, const wchar_t* b);

}  // namespace NCrt
