// The commands this module answers on the bus: those addressed to "_Veilpane" through
// DoDataTransfer, the handshake aside ("_Initialize", "_Terminate", "_Veilpane", "_QueryVeilpane").
// The host link routes them here; the console lock, the layer above it, defines what they do, so
// the host link never reaches into the console lock.
#pragma once

#include "hostlink/param_list.h"

// Runs the command named pszFunction (compared case-sensitively) with its parameter list, which
// may be null. Returns its result: 1 done, 0 refused or not a command of this module.
int AnswerModuleCommand(const char* pszFunction, CParamList* pParamList);
