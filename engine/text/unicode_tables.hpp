/*
 * Gives the letter and decimal digit tables as spans of inclusive code point ranges.
 */
#pragma once

#include <span>

namespace engine::unicode_tables {

struct CodePointRange {
    char32_t first;
    char32_t last;
};

std::span<const CodePointRange> Letters();
std::span<const CodePointRange> DecimalDigits();

}  // namespace engine::unicode_tables
