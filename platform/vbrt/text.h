#pragma once

#include <string>
#include <string_view>

namespace vbrt {

// ASCII case folding: the registry and the path mapping compare names this way.
std::string FoldCase(std::string_view text);
bool EqualNoCase(std::string_view a, std::string_view b);
std::string_view Trim(std::string_view text);

}  // namespace vbrt
