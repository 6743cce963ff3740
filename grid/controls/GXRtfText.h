// Plain text and the rich edit cell's stored values (Rich Text Format). A plain text that becomes
// a cell value is wrapped into one RTF group; its backslashes and braces are escaped and its 8-bit
// characters written as hexadecimal escapes, so that no text can inject control words or break the
// group. Window-free, so the rules are tested natively and fuzzed.
#pragma once

#include <afx.h>

namespace GXRtfText {

// The RTF body of a plain text: "\" "{" "}" escaped with a backslash, bytes from 0x80 (and control
// characters other than line breaks and tabs) as \'hh, line breaks (CR LF, LF or CR) as \par, tabs
// as \tab.
CString Escape(const CString& sPlain);

// A plain text as the RTF group "{" + Escape(text) + "}", the text first cut to nMaxLength
// characters when that is above 0 (a double-byte character is never split).
CString PlainToGroup(const CString& sPlain, int nMaxLength = 0);

// Whether a text is an RTF document ("{\rtf" at its start) rather than a bare group.
BOOL IsDocument(const CString& sRtf);

// What the rich edit window is given for a stored value: a document as it is; a bare group (such
// as a value made from plain text) or any other text inside a document header, so that the window
// reads it as RTF and not as text.
CString ToDocument(const CString& sValue);

} // namespace GXRtfText
