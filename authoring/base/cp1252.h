// Text conversion between UTF-8 (sources, build settings, terminals) and code page 1252 (every text
// the player shows).
#pragma once

#include <string>

// Converts UTF-8 text to code page 1252. Fails on malformed UTF-8 and on characters that code
// page 1252 cannot hold (C1 controls, the five unassigned bytes, anything outside its repertoire);
// then *error names the first such character and its character index, and *out is unchanged.
bool utf8ToCp1252(const std::string& utf8, std::string* out, std::string* error);

// Converts code page 1252 text to UTF-8. The five unassigned bytes become U+FFFD.
std::string cp1252ToUtf8(const std::string& cp1252);
