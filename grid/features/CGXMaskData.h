// One input mask and the text edited under it: which positions take typed characters and which
// show fixed literals, what each input position accepts, the prompt of an empty position and the
// current character of every position. Without a mask it holds free text up to a maximum length.
// Positions count characters (a double-byte character is one position); the edit window counts
// bytes, and PosToByteOffset/ByteOffsetToPos link the two.
#pragma once

#include <afx.h>

class CGXMaskData : public CObject {
    DECLARE_DYNCREATE(CGXMaskData)
public:
    CGXMaskData();
    ~CGXMaskData() override;

    virtual void ResetMask();
    // "#" digit, "&" any character, "?" letter, "A" letter or digit, "L" letter to lower case,
    // "U" letter to upper case, "\" makes the next character a literal; anything else is a literal.
    virtual void SetMask(LPCTSTR pszMask);
    virtual void GetInputText(CString& strOut, int nFirst = 0, int nLast = -1, BOOL bTrimRight = FALSE) const;
    // Typed characters into input positions; the position after the last one stored, or -1.
    virtual int SetInputText(LPCTSTR pszText, int nPos = -1, BOOL bInsert = FALSE);
    virtual void GetDisplayText(CString& strOut, int nFirst = 0, int nLast = -1) const;
    // A text with the literals in place; the position after it, or -1 where it does not fit.
    virtual int SetDisplayText(LPCTSTR pszText, int nPos = -1, BOOL bInsert = FALSE);
    // Whether ch may stand at the position; may change ch (case; a blank or an empty text stands
    // for an empty position, held apart from a typed prompt character).
    virtual BOOL ValidateChar(int nPos, CString& ch) const;
    virtual int NextInputPos(int nPos) const;
    virtual int PrevInputPos(int nPos) const;
    virtual int ClampCaretPos(int nPos) const;
    virtual BOOL InsertChar(int nPos, const CString& ch, int* pnNewPos);
    // Removes the characters of the input positions nStart up to nEnd (note the order).
    virtual void DeleteRange(int nEnd, int nStart);
    virtual BOOL IsValid() const;
    virtual BOOL HasNoMask() const { return m_astrMask.GetSize() == 0; }
    virtual int GetPosCount() const { return m_astrData.GetSize(); }
    virtual int PosToByteOffset(int nPos) const;
    virtual int ByteOffsetToPos(int nOffset) const;
    virtual void ResetData();
    virtual int GetMaxLength() const { return m_nMaxLength; }
    virtual void SetMaxLength(int n) { m_nMaxLength = n; }
    virtual BOOL IsMaskChar(TCHAR c) const;
    virtual BOOL IsLiteral(int nPos) const;

    // One character (two bytes when double-byte); an empty string stands for "_".
    BOOL SetPromptChar(const CString& strPrompt, BOOL bUpdateData = TRUE);
    const CString& GetPromptChar() const { return m_strPrompt; }

    // Whether the system counts double-byte characters (GetSystemMetrics(SM_DBCSENABLED) in the
    // Windows tree, off natively); tests may switch it.
    static BOOL PASCAL IsDoubleByteSystem();
    static void PASCAL SetDoubleByteSystem(BOOL b);

    CStringArray m_astrMask;
    CByteArray m_abLiteral;
    CStringArray m_astrData;
    CString m_strPrompt;
    LONG m_bFreeText;
    int m_nMaxLength;

private:
    int MaskCount() const { return m_astrMask.GetSize(); }
    BOOL IsPrompt(int nPos) const;
    BOOL IsTyped(int nPos) const;
    // What a position shows: its character, or the prompt when it is empty.
    CString Shown(int nPos) const;
    // Data sized to the positions, new entries their literal or the prompt.
    void EnsureData();
};
