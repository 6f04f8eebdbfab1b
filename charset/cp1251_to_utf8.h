// Code page 1251's upper half in UTF-8, for the web build's TextToOem.
#pragma once

// kCp1251UpperToUtf8[byte - 0x80]: the character's UTF-8 bytes, NUL-ended.
extern const char kCp1251UpperToUtf8[128][4];
