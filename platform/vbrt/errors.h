#pragma once

#include <cstdint>
#include <stdexcept>

namespace vbrt {

// Run-time error numbers as the forms runtime numbers them.
inline constexpr int32_t ERR_INVALID_CALL = 5;
inline constexpr int32_t ERR_OUT_OF_MEMORY = 7;
inline constexpr int32_t ERR_INTERNAL = 51;
inline constexpr int32_t ERR_FILE_NOT_FOUND = 53;
inline constexpr int32_t ERR_DEVICE_UNAVAILABLE = 68;
inline constexpr int32_t ERR_PATH_NOT_FOUND = 76;

// A trappable run-time error; Number is what an error handler tests.
class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(int32_t number);
  int32_t Number;
};

}  // namespace vbrt
