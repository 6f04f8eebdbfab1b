// On Windows the console shows the OEM code page; the system converts.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cassert>
#include <cstring>

#include "charset/text_to_oem.h"

std::string TextToOem(std::string_view ansiText) {
    assert(ansiText.size() <= 255);
    char ansi[256];
    const std::size_t size = ansiText.size() < sizeof ansi ? ansiText.size() : sizeof ansi - 1;
    std::memcpy(ansi, ansiText.data(), size);
    ansi[size] = '\0';
    char oem[256] = {};
    CharToOemA(ansi, oem);
    oem[sizeof oem - 1] = '\0';
    return std::string(oem);  // up to the first NUL
}
