// The expression parser and evaluator written the plain way: each level
// copies its part of the text and scans it again, and each row walks the
// tree. Slow on long texts, and the yardstick that the shipped ones are
// checked against.
#pragma once

#include "simplifier/engine/evalexplog.h"

#include <string>

// Builds the node's subtree from the text; 1, or the throw of
// TNodo::ConstruyeParse.
int ConstruyeParseReferencia(TNodo& nodo, const TqzString& texto);

// MinterminosDesdeExpresion with the whole trace kept in traza, when given
// (empty when the expression does not parse), instead of a file.
int MinterminosReferencia(const char* nombre, const char* variables, const char* expresion, const char* delimitadores,
                          TFunLogicaCan& f, std::string* traza);
