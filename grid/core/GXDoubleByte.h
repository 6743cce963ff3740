// Double-byte characters typed into the grid: the lead-byte test of the code page in use and the
// assembly of typed bytes into characters.
#pragma once

#include <afx.h>

// The code page whose lead bytes count; 0 (the default) is the system's ANSI code page. Natively
// the system code page has no lead bytes, and the double-byte code pages 932, 936, 949 and 950 are
// known, so that double-byte input can be exercised without Windows.
void AFXAPI GXSetLeadByteCodePage(UINT nCodePage);
UINT AFXAPI GXGetLeadByteCodePage();

// TRUE when the byte starts a two-byte character in that code page.
BOOL AFXAPI GXIsLeadByte(BYTE nByte);

// Turns one typed byte into text. A lead byte with none pending is held in nLeadByte (bPending
// TRUE, text empty, result TRUE); the byte after a held lead byte completes the two-byte character
// (bPending FALSE, result TRUE); any other byte is the one character (result FALSE).
BOOL AFXAPI GXCharToString(UINT nChar, CString& strChar, BOOL& bPending, BYTE& nLeadByte);
