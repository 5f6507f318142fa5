#pragma once

#include <string>

namespace F2 {

// Reads the bytes [first, last) as Windows-1252 and appends their UTF-8 form to `out`. The five bytes the
// code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become spaces.
void cp1252ToUtf8(const char* first, const char* last, std::string& out);

} // namespace F2
