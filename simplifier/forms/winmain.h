// The program's entry: the application, its forms and the message loop.
#pragma once

// The forms, each created once in the program's order; the first is the
// main form.
void CrearFormularios();

int WinMain();
