#pragma once

#include <string>
#include <string_view>

namespace engine::render_detail {

// Decodes the code point at text[pos] and moves pos past it; malformed bytes decode as U+FFFD one byte at a time.
char32_t NextCodePoint(std::string_view text, size_t& pos);
void AppendUtf8(std::string& out, char32_t c);

}  // namespace engine::render_detail
