/*
 * Moves values between a dialog's controls and its C++ members in either direction, and checks
 * them on the way. UpdateData builds one CDataExchange, whose m_bSaveAndValidate picks the
 * direction for the whole run, and passes it to DoDataExchange. The DDX_ functions look up their
 * control through PrepareCtrl or PrepareEditCtrl, which also record it as the last control. Fail
 * and DDV_MaxChars act on that record, so a DDV_ check must directly follow the DDX_ call for the
 * same value. A failed check shows its message and calls Fail, whose exception ends the run and
 * makes UpdateData return FALSE.
 */
#include <afxwin.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "winstate.h"

// TRUE reads controls into members, FALSE writes members into controls. Nothing is rolled back: if
// the third field fails, the members of the first two already hold their new values.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    // The control notifications our own writes cause are not reported to the dialog.
    AfxWinThreadState& state = AfxGetWinThreadState();
    // The old handle is saved and put back, not just cleared, so an exchange nested inside another
    // leaves the outer window's lockout in force.
    HWND hWndOldLockout = state.hLockoutNotifyWindow;
    state.hLockoutNotifyWindow = m_hWnd;
    BOOL bOK = FALSE;
    try {
        DoDataExchange(&dx);
        // Reached only when no exchange function threw, so TRUE means the whole list ran.
        bOK = TRUE;
    } catch (CUserException* e) {
        e->Delete(); // already reported to the user
    } catch (CException* e) {
        e->Delete();
        AfxMessageBox(AFX_TEXT_INTERNAL_FAILURE, MB_ICONSTOP);
    }
    state.hLockoutNotifyWindow = hWndOldLockout;
    return bOK;
}

// Throws instead of returning null, which lets the DDX_ functions use the handle unchecked.
HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWndCtrl = nullptr;
    m_pDlgWnd->GetDlgItem(nIDC, &hWndCtrl);
    if (hWndCtrl == nullptr)
        AfxThrowNotSupportedException(); // the dialog has no such control: a program error
    m_hWndLastControl = hWndCtrl;
    // Cleared for each control, or the flag of an earlier edit would stick to a button or list.
    // Callers that want it set must do so after this call.
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

// Does not return on any path. Callers depend on that: the code after their Fail call would
// otherwise store a value that was refused.
void CDataExchange::Fail()
{
    if (!m_bSaveAndValidate) {
        // Loading cannot be refused; the exchange still stops.
    } else if (m_hWndLastControl != nullptr) {
        // For an edit, the whole text is selected as well, so that typing replaces the bad entry.
        if (m_bEditLastControl) {
            ::SetFocus(m_hWndLastControl);
            ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
        } else {
            ::SetFocus(m_hWndLastControl);
        }
    }
    // The caller has already shown the message, so this exception only unwinds to UpdateData,
    // which deletes it quietly.
    AfxThrowUserException();
}

// Binds once, in whichever direction runs first. Later runs find m_hWnd set and do nothing, so
// they do not change the last control either.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd == nullptr) {
        HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
        if (!rControl.SubclassWindow(hWndCtrl))
            AfxThrowNotSupportedException(); // already bound to another object
    }
}

static void SetWindowTextIfChanged(HWND hWnd, LPCTSTR lpszNew)
{
    // Rewriting the same text would only flicker and move the caret.
    int nNewLen = lstrlen(lpszNew);
    char szOld[256];
    // The buffer compares texts of up to 255 characters; a longer new text, say 300, skips the
    // comparison and is written at once. The length test comes before lstrcmp, so different
    // lengths settle it cheaply.
    if (nNewLen > (int)sizeof szOld - 1 || ::GetWindowText(hWnd, szOld, sizeof szOld) != nNewLen ||
        lstrcmp(szOld, lpszNew) != 0)
        ::SetWindowText(hWnd, lpszNew);
}

static CString GetText(HWND hWnd)
{
    CString text;
    // The length excludes the terminator, hence the nLen + 1 passed as buffer size below.
    int nLen = ::GetWindowTextLength(hWnd);
    ::GetWindowText(hWnd, text.GetBufferSetLength(nLen), nLen + 1);
    // Cuts the string at its terminator, since the reported length can be larger than the text
    // actually copied.
    text.ReleaseBuffer();
    return text;
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = GetText(hWndCtrl);
    else
        SetWindowTextIfChanged(hWndCtrl, value);
}

// nMaxLen is the size of the caller's buffer including the terminator: with 32, at most 31
// characters are read, and loading limits the edit to the same 31.
void DDX_Text(CDataExchange* pDX, int nIDC, LPTSTR value, int nMaxLen)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        ::GetWindowText(hWndCtrl, value, nMaxLen);
    } else {
        ::SendMessage(hWndCtrl, EM_LIMITTEXT, nMaxLen - 1, 0);
        SetWindowTextIfChanged(hWndCtrl, value);
    }
}

// Numbers: surrounding blanks are allowed, anything else after the number is not. A number that
// does not fit the member is refused like text (the classic library wrapped it silently).
namespace {

// Judges what the number parsers left over: "12 " leaves a blank and passes, "12a" leaves a letter
// and fails, and an empty rest passes.
bool OnlyBlanks(const char* p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    return *p == '\0';
}

// Writes out only on success. The caller's bounds are inclusive and let one parser serve every
// signed width.
bool ParseSigned(const CString& text, long long minVal, long long maxVal, long long& out)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '\0')
        return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE would
    // refuse a good number.
    errno = 0;
    long long v = std::strtoll(p, &end, 10);
    // With the bounds of a short, "40000" parses but exceeds 32767 and is refused; "12 3" fails
    // because "3" remains after the blank.
    if (end == p || errno == ERANGE || !OnlyBlanks(end) || v < minVal || v > maxVal)
        return false;
    out = v;
    return true;
}

bool ParseUnsigned(const CString& text, unsigned long long maxVal, unsigned long long& out)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    // The minus sign must be caught here because strtoull accepts it and negates the result in
    // unsigned arithmetic: "-18446744073709551615" would come back as 1 and pass the range test.
    if (*p == '\0' || *p == '-')
        return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(p, &end, 10);
    if (end == p || errno == ERANGE || !OnlyBlanks(end) || v > maxVal)
        return false;
    out = v;
    return true;
}

bool ParseReal(const CString& text, double& out)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '\0')
        return false;
    char* end = nullptr;
    double v = std::strtod(p, &end);
    // isfinite refuses overflow such as "1e999", which strtod turns into infinity, and also the
    // words "inf" and "nan" that strtod accepts. Underflow passes as zero or a tiny number, since
    // errno is not consulted.
    if (end == p || !OnlyBlanks(end) || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// Shared body of the signed DDX_Text overloads. minVal and maxVal must be the limits of T; when
// parsing fails, value keeps its old content because Fail throws.
template <class T>
void TextSigned(CDataExchange* pDX, int nIDC, T& value, long long minVal, long long maxVal, LPCTSTR prompt)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseSigned(GetText(hWndCtrl), minVal, maxVal, v)) {
            AfxMessageBox(prompt);
            pDX->Fail();
        }
        // Loses nothing, as v was already held to the range of T.
        value = (T)v;
    } else {
        // Ample: the longest result, -9223372036854775808, takes 20 characters and a terminator.
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lld", (long long)value);
        SetWindowTextIfChanged(hWndCtrl, buf);
    }
}

// Unsigned counterpart of TextSigned; the lower bound is zero by the refusal of a minus sign, so
// only maxVal is passed.
template <class T>
void TextUnsigned(CDataExchange* pDX, int nIDC, T& value, unsigned long long maxVal, LPCTSTR prompt)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        unsigned long long v = 0;
        if (!ParseUnsigned(GetText(hWndCtrl), maxVal, v)) {
            AfxMessageBox(prompt);
            pDX->Fail();
        }
        value = (T)v;
    } else {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%llu", (unsigned long long)value);
        SetWindowTextIfChanged(hWndCtrl, buf);
    }
}

template <class T>
void TextReal(CDataExchange* pDX, int nIDC, T& value, int nDigits)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        if (!ParseReal(GetText(hWndCtrl), v)) {
            AfxMessageBox(AFX_TEXT_PARSE_REAL);
            pDX->Fail();
        }
        value = (T)v;
    } else {
        char buf[64];
        // nDigits counts significant digits, not decimals. With FLT_DIG, which is 6, the float
        // nearest 0.1 shows as 0.1 and not as 0.100000001490116, its value at 15 digits.
        std::snprintf(buf, sizeof buf, "%.*g", nDigits, (double)value);
        SetWindowTextIfChanged(hWndCtrl, buf);
    }
}

} // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    TextSigned(pDX, nIDC, value, INT_MIN, INT_MAX, AFX_TEXT_PARSE_INT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    TextSigned(pDX, nIDC, value, LONG_MIN, LONG_MAX, AFX_TEXT_PARSE_INT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, short& value)
{
    TextSigned(pDX, nIDC, value, SHRT_MIN, SHRT_MAX, AFX_TEXT_PARSE_INT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    TextUnsigned(pDX, nIDC, value, UINT_MAX, AFX_TEXT_PARSE_UINT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value)
{
    TextUnsigned(pDX, nIDC, value, 0xFFFFFFFFull, AFX_TEXT_PARSE_UINT);
}

// Treats the byte as a number, not a character: typing 65 stores 65. Without the bound, 256 would
// be cast to 0.
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value)
{
    TextUnsigned(pDX, nIDC, value, 255, "Please enter an integer between 0 and 255.");
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    TextReal(pDX, nIDC, value, DBL_DIG);
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    TextReal(pDX, nIDC, value, FLT_DIG);
}

// value is a check state: 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = (int)::SendMessage(hWndCtrl, BM_GETCHECK, 0, 0);
    } else {
        // The correction goes into the caller's member too: a stored 5 is 0 after loading, not
        // just shown as unchecked.
        if (value < 0 || value > 2)
            value = 0; // not a check state
        ::SendMessage(hWndCtrl, BM_SETCHECK, (WPARAM)value, 0);
    }
}

// Walks the sibling windows from nIDC until the next one that starts a group. With three buttons
// and the second checked, saving yields 1; loading 1 sends the states 0, 1, 0, so stale checks are
// cleared as well.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    // nIDC is the first button of a group; value is the index of the checked one, -1 for none.
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // Set up front, because the loop assigns only when it meets a checked button.
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int iButton = 0;
    // The style is tested after the step to the next window, because the first button normally
    // carries WS_GROUP itself and a test at the top would end the walk at once.
    do {
        // Other controls between the buttons, such as labels, are passed over without being
        // counted, so they do not shift the index.
        if (::SendMessage(hWndCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessage(hWndCtrl, BM_GETCHECK, 0, 0) != 0)
                    value = iButton;
            } else {
                ::SendMessage(hWndCtrl, BM_SETCHECK, (iButton == value), 0);
            }
            iButton++;
        }
        hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
    } while (hWndCtrl != nullptr && !(::GetWindowLongPtr(hWndCtrl, GWL_STYLE) & WS_GROUP));
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // The low two bits hold the combo box type, where 3 is the drop-down list. This must come
    // after PrepareCtrl, which clears the flag.
    if ((::GetWindowLongPtr(hWndCtrl, GWL_STYLE) & 0x3) != CBS_DROPDOWNLIST)
        pDX->m_bEditLastControl = TRUE; // an editable combo box behaves like an edit
    if (pDX->m_bSaveAndValidate) {
        int nLen = ::GetWindowTextLength(hWndCtrl);
        if (nLen > 0) {
            ::GetWindowText(hWndCtrl, value.GetBufferSetLength(nLen), nLen + 1);
            value.ReleaseBuffer();
        } else {
            // A drop-down list reports no length: read the selected item.
            int nIndex = (int)::SendMessage(hWndCtrl, CB_GETCURSEL, 0, 0);
            if (nIndex != CB_ERR) {
                // The length excludes the terminator; the string buffer has room for it beyond n.
                int n = (int)::SendMessage(hWndCtrl, CB_GETLBTEXTLEN, nIndex, 0);
                ::SendMessage(hWndCtrl, CB_GETLBTEXT, nIndex, (LPARAM)value.GetBufferSetLength(n));
                value.ReleaseBuffer();
            } else {
                // With nothing selected the member becomes empty instead of keeping its old text.
                value.Empty();
            }
        }
    } else {
        // Selects the first item that starts with the text; else just sets the edit text.
        if (::SendMessage(hWndCtrl, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCTSTR)value) == CB_ERR)
            SetWindowTextIfChanged(hWndCtrl, value);
    }
}

// Differs from DDX_CBString only when loading: the whole item must match, ignoring case, so "Red"
// does not select "Reddish". An empty value leaves the combo box as it is.
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        DDX_CBString(pDX, nIDC, value);
    } else if (!value.IsEmpty()) {
        // Starting at -1 searches the list from its first item. A failed search returns CB_ERR,
        // which is negative.
        int i = (int)::SendMessage(hWndCtrl, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(LPCTSTR)value);
        if (i < 0)
            SetWindowTextIfChanged(hWndCtrl, value);
        else
            ::SendMessage(hWndCtrl, CB_SETCURSEL, i, 0);
    }
}

// -1 stands for no selection both ways: it is what an unselected combo box reports, and sending it
// clears the selection.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessage(hWndCtrl, CB_GETCURSEL, 0, 0);
    else
        ::SendMessage(hWndCtrl, CB_SETCURSEL, (WPARAM)index, 0);
}

// Loading selects the first item that begins with the value and clears the selection if there is
// none. Saving with no selection empties the value.
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        int nIndex = (int)::SendMessage(hWndCtrl, LB_GETCURSEL, 0, 0);
        if (nIndex != -1) {
            int nLen = (int)::SendMessage(hWndCtrl, LB_GETTEXTLEN, nIndex, 0);
            ::SendMessage(hWndCtrl, LB_GETTEXT, nIndex, (LPARAM)value.GetBufferSetLength(nLen));
            value.ReleaseBuffer();
        } else {
            value.Empty();
        }
    } else if (::SendMessage(hWndCtrl, LB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCTSTR)value) == LB_ERR) {
        ::SendMessage(hWndCtrl, LB_SETCURSEL, (WPARAM)-1, 0);
    }
}

void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        DDX_LBString(pDX, nIDC, value);
    } else {
        // A miss gives -1, and LB_SETCURSEL with -1 clears the selection, so no separate branch is
        // needed.
        int i = (int)::SendMessage(hWndCtrl, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(LPCTSTR)value);
        ::SendMessage(hWndCtrl, LB_SETCURSEL, (WPARAM)i, 0);
    }
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessage(hWndCtrl, LB_GETCURSEL, 0, 0);
    else
        ::SendMessage(hWndCtrl, LB_SETCURSEL, (WPARAM)index, 0);
}

// The limit is inclusive: with nChars 10, ten characters pass and eleven are refused.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
        char count[16];
        std::snprintf(count, sizeof count, "%d", nChars);
        CString prompt;
        AfxFormatString1(prompt, AFX_TEXT_PARSE_STRING_SIZE, count);
        AfxMessageBox(prompt, MB_ICONEXCLAMATION);
        pDX->Fail();
    } else if (!pDX->m_bSaveAndValidate && pDX->m_hWndLastControl != nullptr && pDX->m_bEditLastControl) {
        // Loading also limits what the edit accepts.
        char cls[16] = {};
        ::GetClassName(pDX->m_hWndLastControl, cls, sizeof cls);
        // A combo box takes its own message for the limit. The class name is compared without
        // regard to case; a longer name is cut to 15 characters and cannot match.
        UINT msg = lstrcmpi(cls, "ComboBox") == 0 ? CB_LIMITTEXT : EM_LIMITTEXT;
        ::SendMessage(pDX->m_hWndLastControl, msg, (WPARAM)nChars, 0);
    }
}

namespace {
// Both bounds are inclusive. format goes to snprintf for a T argument, so the two must agree, or
// the printed bounds are garbage.
template <class T>
void MinMax(CDataExchange* pDX, T value, T minVal, T maxVal, LPCTSTR format, LPCTSTR prompt)
{
    // Asking whether the value is inside, not outside, makes a NaN fail, since its comparisons are
    // false.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    char szMin[48], szMax[48];
    std::snprintf(szMin, sizeof szMin, format, minVal);
    std::snprintf(szMax, sizeof szMax, format, maxVal);
    CString text;
    AfxFormatString2(text, prompt, szMin, szMax);
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    pDX->Fail();
}
} // namespace

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    MinMax(pDX, value, minVal, maxVal, "%d", AFX_TEXT_PARSE_INT_RANGE);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    MinMax(pDX, value, minVal, maxVal, "%u", AFX_TEXT_PARSE_INT_RANGE);
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    MinMax(pDX, value, minVal, maxVal, "%ld", AFX_TEXT_PARSE_INT_RANGE);
}

void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal)
{
    // The casts make T unsigned long, as "%lu" requires.
    MinMax(pDX, (unsigned long)value, (unsigned long)minVal, (unsigned long)maxVal, "%lu", AFX_TEXT_PARSE_INT_RANGE);
}

// The "%g" affects only the message, which shows bounds to six significant digits; the comparison
// uses full precision.
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal)
{
    MinMax(pDX, value, minVal, maxVal, "%g", AFX_TEXT_PARSE_REAL_RANGE);
}
