#pragma once
// Start-up, the message loop in which the simulated processor runs, and
// shutdown. One thread: while a run is in progress every turn that finds
// the queue empty executes exactly one instruction.

#include "platform/win32/win32.h"

// Configuration, frame, processor, stop callback, status bar, device
// plug-ins, accelerators.
void WorkbenchStart(HINSTANCE instance);
// One turn of the loop; false once the quit message has been seen, with
// its exit code in exitCode.
bool MainLoopTurn(int* exitCode);
// Turns until the quit message; returns its exit code.
int MainLoopRun();
// The devices unloaded, then processor shutdown and the configuration file.
void WorkbenchShutdown();

// The processor's stop callback: brings the views up to date.
void OnCpuStopped(int reason, int detail);
