// Every text that odecompare-study shows its user is a message of the GNU
// gettext catalogue "odecompare-study": Russian under a Russian locale,
// English otherwise.  Messages come back in UTF-8 whatever the locale's
// charset, so that widths can be counted and gnuplot given UTF-8; the text is
// put into the locale's charset only where it is written (ForTheLocale).
// Numbers always have "." as their decimal point: LC_NUMERIC stays "C".
//
// The catalogue is looked up beside the executable: "locale" there in the
// build tree, the installed share/locale otherwise (relative to bin/, so
// that an installed tree can be moved).
#pragma once

#include <string>
#include <string_view>

namespace study {

void SetUpMessages();

// Marks a message for the catalogue where it is defined, such as in a
// table; Tr() translates it where it is used (xgettext keyword NoTr).
constexpr const char* NoTr(const char* english) { return english; }

// The message in the user's language (xgettext keyword Tr).
const char* Tr(const char* english) __attribute__((format_arg(1)));
// The form for n of a message with a plural (Tr:1,2).
const char* Tr(const char* singular, const char* plural, unsigned long n) __attribute__((format_arg(1), format_arg(2)));

// printf into a string (only for texts and whole numbers: the program's
// reals are printed by their own formats).
std::string Fill(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The number of characters of UTF-8 text, as a terminal shows it.
std::size_t TextWidth(std::string_view utf8);

// UTF-8 text in the charset of the locale (unchanged when that is UTF-8 or,
// in the C/POSIX locale, ASCII); a character the charset lacks is
// transliterated or becomes "?", and a byte that is not UTF-8 passes as it
// is.
std::string ForTheLocale(std::string_view utf8);

// True when the locale's charset has every character of the UTF-8 text.
bool LocaleHolds(std::string_view utf8);

}  // namespace study
