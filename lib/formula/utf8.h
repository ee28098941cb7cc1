// Characters outside ASCII in byte texts: where a complete UTF-8 sequence
// starts, so that a message shows the whole character, not its first byte.
#pragma once

#include <cstddef>
#include <string_view>

// The length of the complete UTF-8 sequence of a character outside ASCII
// that starts at text[i], or 0 where none does (an ASCII byte, a stray
// continuation byte, an overlong or cut sequence, a surrogate).
std::size_t Utf8Length(std::string_view text, std::size_t i);
