// Preloaded into a test's programs, makes them run as on a system that has
// no C.UTF-8 locale: newlocale finds no such locale, whatever the files say.
#include <dlfcn.h>
#include <locale.h>

#include <cerrno>
#include <cstring>

extern "C" locale_t newlocale(int categories, const char* name, locale_t base) {
    if (name != nullptr && (std::strcmp(name, "C.UTF-8") == 0 || std::strcmp(name, "C.utf8") == 0)) {
        errno = ENOENT;
        return static_cast<locale_t>(nullptr);
    }
    using Newlocale = locale_t (*)(int, const char*, locale_t);
    static const Newlocale next = reinterpret_cast<Newlocale>(dlsym(RTLD_NEXT, "newlocale"));
    return next(categories, name, base);
}
