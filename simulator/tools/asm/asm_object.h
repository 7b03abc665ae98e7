// The ".h68" program file: Motorola S-records.
#pragma once

#include <cstdint>

bool OpenObjectFile(const char* path);
void ObjectAddData(uint32_t address, uint32_t value, int size);
uint32_t AddressChecksum(uint32_t value);
void FlushSrecord();
void CloseObjectFile();
