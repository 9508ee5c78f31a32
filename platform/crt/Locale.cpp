/*
 * Switches the calling thread to one shared C locale and back.
 */
#include "platform/crt/Locale.h"

namespace NCrt {

namespace {

locale_t CLocale() {
    // Made on first use, never freed.
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

}  // namespace

CCLocaleScope::CCLocaleScope() : hPrevious(::uselocale(CLocale())) {}

CCLocaleScope::~CCLocaleScope() { ::uselocale(hPrevious); }

}  // namespace NCrt
