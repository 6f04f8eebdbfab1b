// A short, printable excerpt of bytes that another program wrote, for a
// message: whatever it wrote, the message stays a few lines of plain text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace study {

constexpr std::size_t kExcerptBytes = 200;

// The first `most` bytes, printable ASCII, line ends and tabs as they are and
// every other byte as \xNN; "..." when there was more.
std::string Excerpt(std::string_view bytes, std::size_t most = kExcerptBytes);
// The same for the last `most` bytes, "..." first when there was more: where
// a program such as gnuplot says what went wrong.
std::string ExcerptOfEnd(std::string_view bytes, std::size_t most = kExcerptBytes);

}  // namespace study
