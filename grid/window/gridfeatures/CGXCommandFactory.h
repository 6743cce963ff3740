// The command factory (declared with its operations in GXGridFeatureImps.h): the grid's undo
// manager over the parameter object's undo and redo lists, with transactions (undo blocks), the
// Undo and Redo menu entries and the collection of styles before rows or columns are removed.
#pragma once

#include "GXGridFeatureImps.h"

class CGXCommand;

// The factory of one grid core.
CGXCommandFactory* GXCreateCommandFactory();

// The list a command recorded with this mode goes to: the undo list (modes do and redo) or the
// redo list (undo), or the member list of the block at its head while a transaction is open or a
// block runs in the grid. Null without a parameter object.
CObList* GXGetCommandTarget(CGXGridCore* pGrid, int ctCmd);

// After Undo, Redo or a rollback: the current cell's control shows what the cell holds now; with
// bCreateHint the other views of the document do the same.
void GXRefreshAfterCommand(CGXGridCore* pGrid, BOOL bCreateHint);
