// The message list of the last run.
#pragma once

#include <cstdint>

void AsmClearMessages();
// Keeps the message while fewer than the maximum are kept.
void AsmStoreMessage(int32_t line, uint32_t code);
