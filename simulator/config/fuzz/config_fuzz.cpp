// Any bytes as the settings file found at start.
#include "test_support/fuzz_common.h"
#include "simulator/config/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWriteFile(CONFIG_FILE_NAME, data, size);
  ConfigLoad();
  for (int i = -1; i <= CFG_VALUE_COUNT; ++i) ConfigSet(i, ConfigGet(i));
  ConfigSave();
  return 0;
}
