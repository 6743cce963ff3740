/*
 * Sets up the map on its hash base and empties it on destruction.
 */
#include "CGXMapByte8ToPtr.h"

IMPLEMENT_DYNAMIC(CGXMapByte8ToPtr, CObject)

CGXMapByte8ToPtr::CGXMapByte8ToPtr(int nBlockSize) : GXHashMap(nBlockSize, 17) {}

CGXMapByte8ToPtr::~CGXMapByte8ToPtr() { RemoveAll(); }
