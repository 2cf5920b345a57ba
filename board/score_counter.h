// The score counter's text, " solved / total", as the header panel shows it and the web page too.
#pragma once
#include <cstddef>

constexpr std::size_t kScoreCounterSize = 32;  // room for any two int counts

// Writes " solved / total" into text (size bytes, zero-terminated, cut short when too small).
void scoreCounterText(int solved, int total, char* text, std::size_t size);
