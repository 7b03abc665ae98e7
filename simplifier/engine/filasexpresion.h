// The rows of a truth table where a parsed expression holds, weighed 64 rows
// to a machine word instead of one row at a time.
#pragma once

#include "simplifier/engine/evalexplog.h"

// Appends to filas, in rising order, every row v of 0 .. 2^n - 1 (n names,
// the first the most significant bit of v) where raiz is true, as if each
// row assigned its bits to the names with TNodo::AsignarVariable and asked
// TNodo::Evalua. Where that would throw, the same fault is thrown, after the
// rows before it: with the same short cuts, so the first row that meets one
// and, in it, the first node in tree order.
void FilasVerdaderas(const TNodo& raiz, const TLista<TqzString>& nombres, TLista<int>& filas);
