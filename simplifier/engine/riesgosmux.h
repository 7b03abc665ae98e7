// Analyses of a minimised function: static hazards, and implementation with
// one multiplexer.
#pragma once

#include "simplifier/engine/funlogicacan.h"
#include "simplifier/engine/impllista.h"
#include "simplifier/engine/quinemcclases.h"

// Returns 0 when f holds no result; otherwise 1, with the hazardous pairs
// (two entries each) in problemas and their consensus terms in aAnadir.
int BuscarRiesgos(const TFunLogicaCan& f, TListaImp& problemas, TListaImp& aAnadir);

// Returns 1, or 0 for a control name that is not a variable of f and for a
// data function whose log "tmp.tmp" cannot be written; errorBitacora, when
// given, receives why the log could not be (0 for anything else).
int ImplementarConMux(const TFunLogicaCan& f, const TLista<TqzString>& controles, TLista<TqzString>& salCtrl,
                      TLista<TqzString>& salDato, TLista<TqzString>& salValor, TLista<TqzString>& salEtiq,
                      TLista<TqzString>& salExpr, int* coste, int* errorBitacora = nullptr);

// Every k-element subset of the items, in lexicographic order of positions.
void CombinacionesNElementos(const TLista<TqzString>& elementos, int k, TLista<TLista<TqzString>>& salida);
