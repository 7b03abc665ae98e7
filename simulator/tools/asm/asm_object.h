// The ".h68" program file: Motorola S-records.
#pragma once

#include <cstdint>

bool OpenObjectFile(const char* path);
void ObjectAddData(uint32_t address, uint32_t value, int size);
uint32_t AddressChecksum(uint32_t value);
void FlushSrecord();
// Ends the file and puts it in place; false when any write failed, and then
// no file of that name was written.
bool CloseObjectFile();
void DiscardObjectFile();
// Why the program file could not be opened or put in place (see FileErrorText).
int ObjectFileError();
