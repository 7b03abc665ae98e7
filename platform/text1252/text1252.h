// The simplifier keeps Windows-1252 bytes; widgets and Linux files speak
// UTF-8. Both the engine and the form layer cross over here, so this
// library stands below both and knows neither.
#pragma once

#include <string>
#include <string_view>

std::string Cp1252AUtf8(std::string_view texto);
// Characters that Windows-1252 cannot hold, and malformed UTF-8, become '?'.
std::string Utf8ACp1252(std::string_view texto);
