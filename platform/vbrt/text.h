#pragma once

#include <string>
#include <string_view>

namespace vbrt {

// ASCII case folding: the registry and the path mapping compare names this way.
std::string FoldCase(std::string_view text);
bool EqualNoCase(std::string_view a, std::string_view b);
std::string_view Trim(std::string_view text);

// Text safe to show anywhere: control characters and bytes that are no
// UTF-8 become \xNN, other characters ("Matemáticas") stay as they are;
// longer texts are cut at limit bytes, between characters, with "...".
std::string Printable(std::string_view text, size_t limit = 80);

}  // namespace vbrt
