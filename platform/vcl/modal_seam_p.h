// How the layer's modal windows report to the seam.
#pragma once

#include "platform/vcl/modal_seam.h"

// Logs the window and, when a responder is set, queues its call so that it
// runs inside the window's own loop. Returns the log index.
std::size_t ModalOpened(TModalRecord Record, QWidget* Window, TForm* Form);
void ModalClosed(std::size_t Index, int Result, std::string_view FileName = {});
