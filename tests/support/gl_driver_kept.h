// Under the leak checker: Mesa's GL driver is unloaded while the application closes its display,
// and the pointers to its own allocations go with it, so the leak checker would count them (with
// no name to suppress them by). keepGlDriverLoaded() keeps it loaded to the end, where they are
// seen as still in use; without the leak checker it does nothing.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVORO_LEAK_CHECKED 1
#endif
#endif

#ifdef TAVORO_LEAK_CHECKED
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#endif

namespace tavoro::testing {

inline void keepGlDriverLoaded()
{
#ifdef TAVORO_LEAK_CHECKED
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

} // namespace tavoro::testing
