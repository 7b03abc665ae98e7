// Windows-1252 bytes <-> Qt text, at the widget boundary. The five bytes
// Windows-1252 leaves unassigned map to the C1 code points of the same value
// so that every byte string survives a round trip; characters outside the
// code page become '?'.
#pragma once

#include <QString>

#include <string>
#include <string_view>

QString AnsiToQString(std::string_view Text);
std::string QStringToAnsi(const QString& Text);
