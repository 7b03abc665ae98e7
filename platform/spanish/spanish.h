#pragma once
// Qt's own dialogs, message boxes and buttons in Spanish, for the layers of
// the programs that speak it.

void InstallSpanishTranslations();
