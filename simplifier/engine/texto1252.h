// The engine keeps Windows-1252 bytes; the forms show Unicode. These two
// conversions are the only crossing between the two.
#pragma once

#include <string>
#include <string_view>

std::string Cp1252AUtf8(std::string_view texto);
// Characters that Windows-1252 cannot hold, and malformed UTF-8, become '?'.
std::string Utf8ACp1252(std::string_view texto);
