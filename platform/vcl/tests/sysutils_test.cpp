/*
 * Checks which texts StrToInt turns into an int and which it refuses with an EConvertError quoting
 * the text.
 */
#include "platform/vcl/sysutils.h"

#include <gtest/gtest.h>

#include <climits>

TEST(SysUtils, StrToIntTakesSignedDecimalsAfterBlanks) {
  const std::pair<const char*, int> validos[] = {
      {"3", 3}, {"  12", 12}, {"-4", -4}, {"+7", 7}, {"0", 0}, {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
  };
  for (auto [texto, valor] : validos) EXPECT_EQ(StrToInt(texto), valor) << texto;
}

TEST(SysUtils, StrToIntRefusesWhatIsNoIntegerWithTheText) {
  // Blanks may come before the number but not after it, and 2147483648 is one more than INT_MAX.
  for (const char* texto : {"", " ", "+", "-", "+-3", "3 ", "3a", "dos", "1.5", "2147483648", "0x10"}) {
    try {
      StrToInt(texto);
      ADD_FAILURE() << "accepted '" << texto << "'";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), std::string("'") + texto + "' is not a valid integer value");
    }
  }
}
