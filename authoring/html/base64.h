// Base64 (RFC 4648, with padding): how the pages carry bytes in their text.
#pragma once

#include <string>
#include <vector>

std::string base64(const std::vector<unsigned char>& bytes);
