/*
 * Reads a whole text as one decimal int and turns each way of failing into EConvertError.
 */
#include "platform/vcl/sysutils.h"

#include <algorithm>
#include <charconv>
#include <string>

int StrToInt(std::string_view S) {
  // Blanks alone give npos, which min cuts to the size, leaving an empty view.
  std::string_view digitos = S.substr(std::min(S.find_first_not_of(' '), S.size()));
  // from_chars takes a minus sign but not a plus sign.
  if (digitos.starts_with('+') && digitos.size() > 1 && digitos[1] != '-') digitos.remove_prefix(1);
  int valor = 0;
  const auto [fin, error] = std::from_chars(digitos.data(), digitos.data() + digitos.size(), valor);
  // "12a" parses as 12 but stops before the end, so it throws.
  if (digitos.empty() || error != std::errc() || fin != digitos.data() + digitos.size())
    throw EConvertError("'" + std::string(S) + "' is not a valid integer value");
  return valor;
}
