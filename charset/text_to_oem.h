// TextToOem: the program's texts in the console's code page.
//
// Each platform (platform/<name>/text_to_oem_<name>.cpp) implements it:
// CharToOemA on Windows; UTF-8 in the web build; on Linux the character set
// of the user's locale (LC_CTYPE), UTF-8 in the C/POSIX locale, "?" for a
// character it lacks.
#pragma once

#include <string>
#include <string_view>

// A code page 1251 text (at most 255 characters) in the console's code page.
std::string TextToOem(std::string_view ansiText);
