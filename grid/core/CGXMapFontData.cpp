/*
 * Sets up the font map on its hash base and empties it on destruction.
 */
#include "CGXMapFontData.h"

IMPLEMENT_DYNAMIC(CGXMapFontData, CObject)

CGXMapFontData::CGXMapFontData(int nBlockSize) : GXHashMap(nBlockSize, 257) {}

CGXMapFontData::~CGXMapFontData() { RemoveAll(); }
