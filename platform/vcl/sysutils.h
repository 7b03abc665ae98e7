// Conversions between texts and numbers, with the class library's
// exception for a text that is not a number.
#pragma once

#include "platform/vcl/system.h"

class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// Decimal digits with an optional sign, after optional leading blanks; any
// other text, or a value beyond 32 bits, throws EConvertError.
int StrToInt(std::string_view S);
