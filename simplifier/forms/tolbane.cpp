/*
 * Hands control to WinMain and returns its result as exit status.
 */
#include "simplifier/forms/winmain.h"

int main() { return WinMain(); }
