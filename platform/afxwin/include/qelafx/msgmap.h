// Message-map entries of the window layer, one line per cracked message: its number, the handler
// of the fixed name, the cracking signature and the handler's type.
#pragma once

// ON_WM_xxx(): message, handler of the fixed name, cracking signature.
#define ON_WM_CREATE() { WM_CREATE, 0, 0, 0, AfxSig_is, AFX_MSGFN(int, (LPCREATESTRUCT), OnCreate) },
// The three zeros are the notification code and the first and last control id, which plain window
// messages do not use; ON_CONTROL further down fills them. The AfxSig value and the handler type
// must describe the same arguments, so change them together. The children of the window still
// exist when this message arrives.
#define ON_WM_DESTROY() { WM_DESTROY, 0, 0, 0, AfxSig_vv, AFX_MSGFN(void, (void), OnDestroy) },
// The last message a window receives, after its children are gone, which makes it the place for
// final cleanup.
#define ON_WM_NCDESTROY() { WM_NCDESTROY, 0, 0, 0, AfxSig_vv, AFX_MSGFN(void, (void), OnNcDestroy) },
// The handler has to validate the window, normally through BeginPaint and EndPaint; otherwise
// Windows keeps sending WM_PAINT.
#define ON_WM_PAINT() { WM_PAINT, 0, 0, 0, AfxSig_vv, AFX_MSGFN(void, (void), OnPaint) },
#define ON_WM_NCPAINT() { WM_NCPAINT, 0, 0, 0, AfxSig_vv, AFX_MSGFN(void, (void), OnNcPaint) },
// A nonzero result tells Windows that the background has been erased.
#define ON_WM_ERASEBKGND() { WM_ERASEBKGND, 0, 0, 0, AfxSig_bD, AFX_MSGFN(BOOL, (CDC*), OnEraseBkgnd) },
// The first argument is the kind of sizing (SIZE_MINIMIZED and so on); the two ints are the client
// width and height packed into lParam.
#define ON_WM_SIZE() { WM_SIZE, 0, 0, 0, AfxSig_vwii, AFX_MSGFN(void, (UINT, int, int), OnSize) },
#define ON_WM_MOVE() { WM_MOVE, 0, 0, 0, AfxSig_vii, AFX_MSGFN(void, (int, int), OnMove) },
// The default processing destroys the window, so a handler that does not pass the message on keeps
// it open.
#define ON_WM_CLOSE() { WM_CLOSE, 0, 0, 0, AfxSig_vv, AFX_MSGFN(void, (void), OnClose) },
#define ON_WM_TIMER() { WM_TIMER, 0, 0, 0, AfxSig_vTIMER, AFX_MSGFN(void, (UINT_PTR), OnTimer) },
// The argument is the window losing the focus, and for WM_KILLFOCUS the one receiving it. Windows
// may send a null handle in both cases.
#define ON_WM_SETFOCUS() { WM_SETFOCUS, 0, 0, 0, AfxSig_vWnd, AFX_MSGFN(void, (CWnd*), OnSetFocus) },
#define ON_WM_KILLFOCUS() { WM_KILLFOCUS, 0, 0, 0, AfxSig_vWnd, AFX_MSGFN(void, (CWnd*), OnKillFocus) },
// The arguments are the virtual key, the repeat count from the low word of lParam and the flags
// from its high word. WM_CHAR has the same layout with a character in place of the key.
#define ON_WM_KEYDOWN() { WM_KEYDOWN, 0, 0, 0, AfxSig_vwww, AFX_MSGFN(void, (UINT, UINT, UINT), OnKeyDown) },
#define ON_WM_KEYUP() { WM_KEYUP, 0, 0, 0, AfxSig_vwww, AFX_MSGFN(void, (UINT, UINT, UINT), OnKeyUp) },
#define ON_WM_CHAR() { WM_CHAR, 0, 0, 0, AfxSig_vwww, AFX_MSGFN(void, (UINT, UINT, UINT), OnChar) },
#define ON_WM_DEADCHAR() { WM_DEADCHAR, 0, 0, 0, AfxSig_vwww, AFX_MSGFN(void, (UINT, UINT, UINT), OnDeadChar) },
// The default processing of the system keys drives the menu and Alt+F4, so a handler that swallows
// them disables these.
#define ON_WM_SYSKEYDOWN() { WM_SYSKEYDOWN, 0, 0, 0, AfxSig_vwww, AFX_MSGFN(void, (UINT, UINT, UINT), OnSysKeyDown) },
#define ON_WM_SYSKEYUP() { WM_SYSKEYUP, 0, 0, 0, AfxSig_vwww, AFX_MSGFN(void, (UINT, UINT, UINT), OnSysKeyUp) },
#define ON_WM_SYSCHAR() { WM_SYSCHAR, 0, 0, 0, AfxSig_vwww, AFX_MSGFN(void, (UINT, UINT, UINT), OnSysChar) },
#define ON_WM_SYSDEADCHAR() { WM_SYSDEADCHAR, 0, 0, 0, AfxSig_vwww, AFX_MSGFN(void, (UINT, UINT, UINT), OnSysDeadChar) },
// The point is in client coordinates and the UINT holds the MK_ flags of the keys and buttons held
// down.
#define ON_WM_LBUTTONDOWN() { WM_LBUTTONDOWN, 0, 0, 0, AfxSig_vwp, AFX_MSGFN(void, (UINT, CPoint), OnLButtonDown) },
#define ON_WM_LBUTTONUP() { WM_LBUTTONUP, 0, 0, 0, AfxSig_vwp, AFX_MSGFN(void, (UINT, CPoint), OnLButtonUp) },
// Sent just to windows whose class has CS_DBLCLKS, in place of the second button-down message. A
// double click thus arrives as down, up, double click, up.
#define ON_WM_LBUTTONDBLCLK() { WM_LBUTTONDBLCLK, 0, 0, 0, AfxSig_vwp, AFX_MSGFN(void, (UINT, CPoint), OnLButtonDblClk) },
#define ON_WM_RBUTTONDOWN() { WM_RBUTTONDOWN, 0, 0, 0, AfxSig_vwp, AFX_MSGFN(void, (UINT, CPoint), OnRButtonDown) },
#define ON_WM_RBUTTONUP() { WM_RBUTTONUP, 0, 0, 0, AfxSig_vwp, AFX_MSGFN(void, (UINT, CPoint), OnRButtonUp) },
#define ON_WM_RBUTTONDBLCLK() { WM_RBUTTONDBLCLK, 0, 0, 0, AfxSig_vwp, AFX_MSGFN(void, (UINT, CPoint), OnRButtonDblClk) },
#define ON_WM_MBUTTONDOWN() { WM_MBUTTONDOWN, 0, 0, 0, AfxSig_vwp, AFX_MSGFN(void, (UINT, CPoint), OnMButtonDown) },
#define ON_WM_MBUTTONUP() { WM_MBUTTONUP, 0, 0, 0, AfxSig_vwp, AFX_MSGFN(void, (UINT, CPoint), OnMButtonUp) },
#define ON_WM_MBUTTONDBLCLK() { WM_MBUTTONDBLCLK, 0, 0, 0, AfxSig_vwp, AFX_MSGFN(void, (UINT, CPoint), OnMButtonDblClk) },
#define ON_WM_MOUSEMOVE() { WM_MOUSEMOVE, 0, 0, 0, AfxSig_vwp, AFX_MSGFN(void, (UINT, CPoint), OnMouseMove) },
// The distance is a short because it is signed: the high word 0xFF88 means -120, one notch towards
// the user. The point is in screen coordinates, unlike that of the button messages.
#define ON_WM_MOUSEWHEEL() { WM_MOUSEWHEEL, 0, 0, 0, AfxSig_bwsp, AFX_MSGFN(BOOL, (UINT, short, CPoint), OnMouseWheel) },
// The UINTs are the hit-test code and the mouse message. The int result is an MA_ value that
// decides whether the window is activated and whether the click is kept.
#define ON_WM_MOUSEACTIVATE() { WM_MOUSEACTIVATE, 0, 0, 0, AfxSig_iWww, AFX_MSGFN(int, (CWnd*, UINT, UINT), OnMouseActivate) },
// A TRUE result ends the processing, so the cursor set by the handler stays.
#define ON_WM_SETCURSOR() { WM_SETCURSOR, 0, 0, 0, AfxSig_bWww, AFX_MSGFN(BOOL, (CWnd*, UINT, UINT), OnSetCursor) },
// For the non-client mouse messages the UINT is a hit-test code such as HTCAPTION, not key flags,
// and the point is in screen coordinates.
#define ON_WM_NCLBUTTONDOWN() { WM_NCLBUTTONDOWN, 0, 0, 0, AfxSig_vwp, AFX_MSGFN(void, (UINT, CPoint), OnNcLButtonDown) },
#define ON_WM_NCLBUTTONUP() { WM_NCLBUTTONUP, 0, 0, 0, AfxSig_vwp, AFX_MSGFN(void, (UINT, CPoint), OnNcLButtonUp) },
#define ON_WM_NCLBUTTONDBLCLK() { WM_NCLBUTTONDBLCLK, 0, 0, 0, AfxSig_vwp, AFX_MSGFN(void, (UINT, CPoint), OnNcLButtonDblClk) },
#define ON_WM_NCMOUSEMOVE() { WM_NCMOUSEMOVE, 0, 0, 0, AfxSig_vwp, AFX_MSGFN(void, (UINT, CPoint), OnNcMouseMove) },
// When the BOOL is FALSE, Windows passes a single RECT, so just the first rectangle of the
// structure may be touched.
#define ON_WM_NCCALCSIZE() { WM_NCCALCSIZE, 0, 0, 0, AfxSig_vbNCCALC, AFX_MSGFN(void, (BOOL, NCCALCSIZE_PARAMS*), OnNcCalcSize) },
// The point is in screen coordinates; the result is a hit-test code such as HTCLIENT.
#define ON_WM_NCHITTEST() { WM_NCHITTEST, 0, 0, 0, AfxSig_lp, AFX_MSGFN(LRESULT, (CPoint), OnNcHitTest) },
#define ON_WM_CANCELMODE() { WM_CANCELMODE, 0, 0, 0, AfxSig_vv, AFX_MSGFN(void, (void), OnCancelMode) },
#define ON_WM_GETDLGCODE() { WM_GETDLGCODE, 0, 0, 0, AfxSig_wv, AFX_MSGFN(UINT, (void), OnGetDlgCode) },
// The arguments are the scroll code, the position and the scroll bar control. Windows sends a null
// handle for the bar when the window's own standard scroll bar is used. The position has 16 bits
// and counts for the thumb codes alone.
#define ON_WM_HSCROLL() { WM_HSCROLL, 0, 0, 0, AfxSig_vwwSB, AFX_MSGFN(void, (UINT, UINT, CScrollBar*), OnHScroll) },
#define ON_WM_VSCROLL() { WM_VSCROLL, 0, 0, 0, AfxSig_vwwSB, AFX_MSGFN(void, (UINT, UINT, CScrollBar*), OnVScroll) },
// Win32 sends a separate message for each kind of control, such as WM_CTLCOLOREDIT, so those have
// to be translated to this number before the entry can match. The returned brush paints the
// background of the control.
#define ON_WM_CTLCOLOR() { WM_CTLCOLOR, 0, 0, 0, AfxSig_hDWw, AFX_MSGFN(HBRUSH, (CDC*, CWnd*, UINT), OnCtlColor) },
#define ON_WM_ENABLE() { WM_ENABLE, 0, 0, 0, AfxSig_vb, AFX_MSGFN(void, (BOOL), OnEnable) },
#define ON_WM_SHOWWINDOW() { WM_SHOWWINDOW, 0, 0, 0, AfxSig_vbw, AFX_MSGFN(void, (BOOL, UINT), OnShowWindow) },
// The point is in screen coordinates, or (-1, -1) when the menu was asked for from the keyboard.
#define ON_WM_CONTEXTMENU() { WM_CONTEXTMENU, 0, 0, 0, AfxSig_vWp, AFX_MSGFN(void, (CWnd*, CPoint), OnContextMenu) },
// The handler's order differs from the message's: the state is the low word of wParam, the window
// is lParam and the minimized flag is the high word of wParam.
#define ON_WM_ACTIVATE() { WM_ACTIVATE, 0, 0, 0, AfxSig_vwWb, AFX_MSGFN(void, (UINT, CWnd*, BOOL), OnActivate) },
#define ON_WM_SYSCOLORCHANGE() { WM_SYSCOLORCHANGE, 0, 0, 0, AfxSig_vv, AFX_MSGFN(void, (void), OnSysColorChange) },
#define ON_WM_WININICHANGE() { WM_WININICHANGE, 0, 0, 0, AfxSig_vs, AFX_MSGFN(void, (LPCTSTR), OnWinIniChange) },
// WM_SETTINGCHANGE is the same number as WM_WININICHANGE, so the two entries differ just in what
// the handler receives. Use one of them in a map.
#define ON_WM_SETTINGCHANGE() { WM_SETTINGCHANGE, 0, 0, 0, AfxSig_vws, AFX_MSGFN(void, (UINT, LPCTSTR), OnSettingChange) },
#define ON_WM_PALETTECHANGED() { WM_PALETTECHANGED, 0, 0, 0, AfxSig_vWnd, AFX_MSGFN(void, (CWnd*), OnPaletteChanged) },
#define ON_WM_QUERYNEWPALETTE() { WM_QUERYNEWPALETTE, 0, 0, 0, AfxSig_bv, AFX_MSGFN(BOOL, (void), OnQueryNewPalette) },
#define ON_WM_QUERYDRAGICON() { WM_QUERYDRAGICON, 0, 0, 0, AfxSig_hv, AFX_MSGFN(HCURSOR, (void), OnQueryDragIcon) },
// The int is the control id, which is 0 when the item belongs to a menu.
#define ON_WM_DRAWITEM() { WM_DRAWITEM, 0, 0, 0, AfxSig_vDRAW, AFX_MSGFN(void, (int, LPDRAWITEMSTRUCT), OnDrawItem) },
#define ON_WM_MEASUREITEM() { WM_MEASUREITEM, 0, 0, 0, AfxSig_vMEASURE, AFX_MSGFN(void, (int, LPMEASUREITEMSTRUCT), OnMeasureItem) },
// Windows uses the low four bits of the command itself, so mask the UINT with 0xFFF0 before
// comparing it with an SC_ value.
#define ON_WM_SYSCOMMAND() { WM_SYSCOMMAND, 0, 0, 0, AfxSig_vwL, AFX_MSGFN(void, (UINT, LPARAM), OnSysCommand) },
// The macro name differs from the message: the entry answers WM_HELP, sent for F1.
#define ON_WM_HELPINFO() { WM_HELP, 0, 0, 0, AfxSig_bHELPINFO, AFX_MSGFN(BOOL, (HELPINFO*), OnHelpInfo) },
#define ON_WM_GETMINMAXINFO() { WM_GETMINMAXINFO, 0, 0, 0, AfxSig_vMINMAX, AFX_MSGFN(void, (MINMAXINFO*), OnGetMinMaxInfo) },
// The structure may be changed here to alter the coming move or size; in WM_WINDOWPOSCHANGED it
// reports what has been done.
#define ON_WM_WINDOWPOSCHANGING() { WM_WINDOWPOSCHANGING, 0, 0, 0, AfxSig_vPOS, AFX_MSGFN(void, (WINDOWPOS*), OnWindowPosChanging) },
// WM_SIZE and WM_MOVE come from the default processing of this message, so OnSize and OnMove stay
// silent if the handler does not pass it on.
#define ON_WM_WINDOWPOSCHANGED() { WM_WINDOWPOSCHANGED, 0, 0, 0, AfxSig_vPOS, AFX_MSGFN(void, (WINDOWPOS*), OnWindowPosChanged) },
// The UINT is the position of the popup in its parent menu; the BOOL is TRUE for the window menu.
#define ON_WM_INITMENUPOPUP() { WM_INITMENUPOPUP, 0, 0, 0, AfxSig_vMENU, AFX_MSGFN(void, (CMenu*, UINT, BOOL), OnInitMenuPopup) },
// The int is GWL_STYLE or GWL_EXSTYLE, which are negative numbers, hence the signed type.
#define ON_WM_STYLECHANGED() { WM_STYLECHANGED, 0, 0, 0, AfxSig_viSS, AFX_MSGFN(void, (int, LPSTYLESTRUCT), OnStyleChanged) },
#define ON_WM_STYLECHANGING() { WM_STYLECHANGING, 0, 0, 0, AfxSig_viSS, AFX_MSGFN(void, (int, LPSTYLESTRUCT), OnStyleChanging) },
// The window gaining the capture comes in lParam, while the focus messages carry theirs in wParam;
// that is why the signature is not AfxSig_vWnd.
#define ON_WM_CAPTURECHANGED() { WM_CAPTURECHANGED, 0, 0, 0, AfxSig_vWndL, AFX_MSGFN(void, (CWnd*), OnCaptureChanged) },
#define ON_WM_TIMECHANGE() { WM_TIMECHANGE, 0, 0, 0, AfxSig_vv, AFX_MSGFN(void, (void), OnTimeChange) },

// Any message: LRESULT handler(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) \
    { (UINT)(message), 0, 0, 0, AfxSig_lwl, AFX_MSGFN(LRESULT, (WPARAM, LPARAM), memberFxn) },
// Any message, handler without arguments or result (the message answers 0).
#define ON_MESSAGE_VOID(message, memberFxn) \
    { (UINT)(message), 0, 0, 0, AfxSig_v_vv, AFX_MSGFN(void, (void), memberFxn) },
// A message number from RegisterWindowMessage, held in a UINT variable that outlives the map.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
    { 0xC000, 0, 0, 0, (UINT_PTR)(UINT*)(&(nMessageVariable)), \
      AFX_MSGFN(LRESULT, (WPARAM, LPARAM), memberFxn) },

// Control notifications sent as WM_COMMAND.
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
    { WM_COMMAND, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(id), AfxSig_vv, AFX_MSGFN(void, (void), memberFxn) },
// ON_CONTROL stores its id as both ends, so a range includes its last id: 1000 to 1003 covers four
// controls. The handler receives the id to tell them apart.
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) \
    { WM_COMMAND, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(idLast), AfxSig_vw, AFX_MSGFN(void, (UINT), memberFxn) },
// Notifications sent as WM_NOTIFY.
#define ON_NOTIFY(wNotifyCode, id, memberFxn) \
    { WM_NOTIFY, (UINT)(WORD)(int)(wNotifyCode), (UINT)(id), (UINT)(id), AfxSig_vNMHDRpl, \
      AFX_MSGFN(void, (tagNMHDR*, LRESULT*), memberFxn) },
// Notification codes are negative numbers cut down to 16 bits: NM_CLICK is -2 and is stored as
// 0xFFFE. The code of an arriving notification must be cut the same way to match.
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) \
    { WM_NOTIFY, (UINT)(WORD)(int)(wNotifyCode), (UINT)(id), (UINT)(idLast), AfxSig_vwNMHDRpl, \
      AFX_MSGFN(void, (UINT, tagNMHDR*, LRESULT*), memberFxn) },
// Like ON_NOTIFY for a single id, but the handler also receives the id and returns a BOOL.
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn) \
    { WM_NOTIFY, (UINT)(WORD)(int)(wNotifyCode), (UINT)(id), (UINT)(id), AfxSig_bwNMHDRpl, \
      AFX_MSGFN(BOOL, (UINT, tagNMHDR*, LRESULT*), memberFxn) },
// A child control handling its own notification (reflected by the parent first).
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
    { WM_REFLECT_BASE + WM_COMMAND, (UINT)(WORD)(wNotifyCode), 0, 0, AfxSig_vv, AFX_MSGFN(void, (void), memberFxn) },
// The ids are 0 because the control handles its own notification. Adding WM_REFLECT_BASE keeps the
// entry apart from WM_NOTIFY messages that the window receives from its children.
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn) \
    { WM_REFLECT_BASE + WM_NOTIFY, (UINT)(WORD)(int)(wNotifyCode), 0, 0, AfxSig_vNMHDRpl, \
      AFX_MSGFN(void, (tagNMHDR*, LRESULT*), memberFxn) },

// BN_CLICKED is 0, the code a menu command carries too, so the entry also fits a menu item with
// the same id.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
// A button sends its focus notifications only if it has the BS_NOTIFY style.
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
// Comes before the changed text is drawn, while EN_CHANGE comes after it.
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_EN_HSCROLL(id, memberFxn) ON_CONTROL(EN_HSCROLL, id, memberFxn)
#define ON_EN_VSCROLL(id, memberFxn) ON_CONTROL(EN_VSCROLL, id, memberFxn)
// Needs the LBS_NOTIFY style, and is not sent when the program itself sets the selection with
// LB_SETCURSEL.
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
// Has the same number as LBN_SELCHANGE (1), so the control id is what tells the two entries apart.
// The edit part still shows the old text at this moment.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
// Sent by CBS_SIMPLE combo boxes, whose list is always visible; in the others the first click
// closes the list.
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
// Reports that the choice is to be ignored, for example after Esc; CBN_SELENDOK reports an
// accepted one.
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
// A static control sends this only with the SS_NOTIFY style. Its code is 0, like BN_CLICKED.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
// Goes into the map of the edit control's own class, so it takes no id.
#define ON_EN_CHANGE_REFLECT(memberFxn) ON_CONTROL_REFLECT(EN_CHANGE, memberFxn)

