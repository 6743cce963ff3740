// Command targets and message maps. The tables are plain data, so they build natively too;
// the window layer (afxwin.h) adds the ON_WM_* entries and dispatches window messages.
#pragma once

#include <windows.h>

#include <cstring>

#include "qelafx/object.h"

#ifndef WM_COMMAND
#define WM_COMMAND 0x0111
#endif
#ifndef WM_NOTIFY
#define WM_NOTIFY 0x004E
#endif

#ifndef afx_msg
#define afx_msg
#endif

class CCmdTarget;
class CCmdUI;
class CWnd;
class CMenu;
struct tagNMHDR;

// Codes carried by OnCmdMsg besides the notification codes of controls.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
#define CN_EVENT ((UINT)(-2))

typedef void (CCmdTarget::*AFX_PMSG)(void);

// Every handler signature the dispatchers know. The name says what the handler returns and takes
// (b BOOL, v void, l LRESULT, w UINT/WPARAM, i int, h handle, p pointer) and how the message is cracked.
enum AfxSig : UINT_PTR {
    AfxSig_end = 0,
    // Commands and notifications (routed through OnCmdMsg).
    AfxSig_vv,          // void ()                             commands, and void window handlers
    AfxSig_bw,          // BOOL (UINT id)                      ON_COMMAND_EX
    AfxSig_vw,          // void (UINT id)                      ON_COMMAND_RANGE
    AfxSig_cmdui,       // void (CCmdUI*)                      ON_UPDATE_COMMAND_UI
    AfxSig_vNMHDRpl,    // void (NMHDR*, LRESULT*)             ON_NOTIFY
    AfxSig_bNMHDRpl,    // BOOL (NMHDR*, LRESULT*)             ON_NOTIFY_EX
    AfxSig_vwNMHDRpl,   // void (UINT id, NMHDR*, LRESULT*)    ON_NOTIFY_RANGE
    AfxSig_bwNMHDRpl,   // BOOL (UINT id, NMHDR*, LRESULT*)    ON_NOTIFY_EX_RANGE
    // Window messages, cracked by the window layer (afxwin.h).
    AfxSig_lwl,         // LRESULT (WPARAM, LPARAM)            ON_MESSAGE, ON_REGISTERED_MESSAGE
    AfxSig_vwl,         // void (WPARAM, LPARAM)               ON_THREAD_MESSAGE
    AfxSig_is,          // int (LPCREATESTRUCT)                WM_CREATE
    AfxSig_bD,          // BOOL (CDC*)                         WM_ERASEBKGND
    AfxSig_vwii,        // void (UINT, int, int)               WM_SIZE
    AfxSig_vii,         // void (int, int)                     WM_MOVE
    AfxSig_vwp,         // void (UINT, CPoint)                 mouse buttons and moves, non-client too
    AfxSig_vwww,        // void (UINT, UINT, UINT)             keys and characters
    AfxSig_vWnd,        // void (CWnd*)                        WM_SETFOCUS, WM_KILLFOCUS, WM_PALETTECHANGED
    AfxSig_hDWw,        // HBRUSH (CDC*, CWnd*, UINT)          WM_CTLCOLOR*
    AfxSig_iWww,        // int (CWnd*, UINT, UINT)             WM_MOUSEACTIVATE
    AfxSig_bWww,        // BOOL (CWnd*, UINT, UINT)            WM_SETCURSOR
    AfxSig_wv,          // UINT ()                             WM_GETDLGCODE
    AfxSig_vwwSB,       // void (UINT, UINT, CScrollBar*)      WM_HSCROLL, WM_VSCROLL
    AfxSig_vTIMER,      // void (UINT_PTR)                     WM_TIMER
    AfxSig_vb,          // void (BOOL)                         WM_ENABLE
    AfxSig_vbw,         // void (BOOL, UINT)                   WM_SHOWWINDOW
    AfxSig_vWp,         // void (CWnd*, CPoint)                WM_CONTEXTMENU
    AfxSig_lp,          // LRESULT (CPoint)                    WM_NCHITTEST
    AfxSig_vbNCCALC,    // void (BOOL, NCCALCSIZE_PARAMS*)     WM_NCCALCSIZE
    AfxSig_vwWb,        // void (UINT, CWnd*, BOOL)            WM_ACTIVATE
    AfxSig_vs,          // void (LPCTSTR)                      WM_WININICHANGE
    AfxSig_vws,         // void (UINT, LPCTSTR)                WM_SETTINGCHANGE
    AfxSig_bv,          // BOOL ()                             WM_QUERYNEWPALETTE
    AfxSig_hv,          // HCURSOR ()                          WM_QUERYDRAGICON
    AfxSig_vDRAW,       // void (int, LPDRAWITEMSTRUCT)        WM_DRAWITEM
    AfxSig_vMEASURE,    // void (int, LPMEASUREITEMSTRUCT)     WM_MEASUREITEM
    AfxSig_vwL,         // void (UINT, LPARAM)                 WM_SYSCOMMAND
    AfxSig_bwsp,        // BOOL (UINT, short, CPoint)          WM_MOUSEWHEEL
    AfxSig_bHELPINFO,   // BOOL (HELPINFO*)                    WM_HELP
    AfxSig_vMINMAX,     // void (MINMAXINFO*)                  WM_GETMINMAXINFO
    AfxSig_vPOS,        // void (WINDOWPOS*)                   WM_WINDOWPOSCHANGED, WM_WINDOWPOSCHANGING
    AfxSig_vMENU,       // void (CMenu*, UINT, BOOL)           WM_INITMENUPOPUP
    AfxSig_vFONT,       // void (CFont*, BOOL)                 WM_SETFONT? (not cracked; use ON_MESSAGE)
    AfxSig_v_vv,        // void ()                             ON_MESSAGE_VOID (returns 0)
    AfxSig_viSS,        // void (int, LPSTYLESTRUCT)           WM_STYLECHANGED, WM_STYLECHANGING
    AfxSig_vWndL,       // void (CWnd*) from lParam            WM_CAPTURECHANGED
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;   // window message (WM_COMMAND for commands, WM_NOTIFY for notifications)
    UINT nCode;      // control notification or CN_* code
    UINT nID;        // control id (or 0 for window messages)
    UINT nLastID;    // last id of a range; for ON_REGISTERED_MESSAGE the address of the number
    UINT_PTR nSig;   // AfxSig_*
    AFX_PMSG pfn;    // handler, called back through its real type
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// What OnCmdMsg reports when asked only whether a handler exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    AFX_PMSG pmf;
};

// A class with a message map says DECLARE_MESSAGE_MAP() in its declaration and brackets its
// entries with BEGIN_MESSAGE_MAP(theClass, baseClass) ... END_MESSAGE_MAP() in its source file.
#define DECLARE_MESSAGE_MAP()                                                                  \
protected:                                                                                     \
    static const AFX_MSGMAP* GetThisMessageMap();                                              \
    virtual const AFX_MSGMAP* GetMessageMap() const;                                           \
protected:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                 \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }          \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                            \
    {                                                                                          \
        using ThisClass [[maybe_unused]] = theClass;                                           \
        using TheBaseClass [[maybe_unused]] = baseClass;                                       \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                      \
            { 0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0 }                                            \
        };                                                                                     \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap,                \
                                              &_messageEntries[0]};                            \
        return &messageMap;                                                                    \
    }

// Stores a handler of ThisClass with the given result and parameter types. The inner cast checks
// the handler's signature; the outer ones move it to the base class and back at dispatch, where
// the dispatcher casts to the same CCmdTarget member type again (an exact round trip).
#define AFX_MSGFN(R, ARGS, memberFxn)                                                          \
    AfxPmfCast<AFX_PMSG>(static_cast<R(CCmdTarget::*) ARGS>(                                   \
        static_cast<R(ThisClass::*) ARGS>(&ThisClass::memberFxn)))

// Moves a handler between member-function pointer types of CCmdTarget bit for bit; every such
// type has the same representation, and each handler is only ever called through its own type.
template <class To, class From>
inline To AfxPmfCast(From pmf)
{
    static_assert(sizeof(To) == sizeof(From), "member function pointers differ in size");
    To to;
    std::memcpy(&to, &pmf, sizeof to);
    return to;
}

#define ON_COMMAND(id, memberFxn)                                                              \
    { WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), AfxSig_vv,                               \
      AFX_MSGFN(void, (void), memberFxn) },
#define ON_COMMAND_EX(id, memberFxn)                                                           \
    { WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), AfxSig_bw,                               \
      AFX_MSGFN(BOOL, (UINT), memberFxn) },
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                \
    { WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast), AfxSig_vw,                           \
      AFX_MSGFN(void, (UINT), memberFxn) },
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                    \
    { WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(id), AfxSig_cmdui,                  \
      AFX_MSGFN(void, (CCmdUI*), memberFxn) },
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                      \
    { WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(idLast), AfxSig_cmdui,              \
      AFX_MSGFN(void, (CCmdUI*), memberFxn) },
// A message posted to a thread (no window): void handler(WPARAM, LPARAM).
#define ON_THREAD_MESSAGE(message, memberFxn)                                                  \
    { (UINT)(message), 0, 0, 0, AfxSig_vwl, AFX_MSGFN(void, (WPARAM, LPARAM), memberFxn) },

// Finds the first entry of one table that handles the message, code and id; null when none.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode,
                                            UINT nID);

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    ~CCmdTarget() override;

    // Routes a command (nCode CN_COMMAND), a command-update (CN_UPDATE_COMMAND_UI, pExtra the
    // CCmdUI) or a control notification through this object's message map chain. With
    // pHandlerInfo it only reports whether a handler exists.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The wait cursor of the application (no-op where there is no window layer).
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    virtual const AFX_MSGMAP* GetMessageMap() const;
    static const AFX_MSGMAP* GetThisMessageMap();
};

// Calls one command handler through the signature its entry names. Returns what the handler says
// when it answers BOOL, TRUE otherwise.
BOOL AfxDispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra,
                       UINT_PTR nSig, AFX_CMDHANDLERINFO* pHandlerInfo);

// The window layer installs how the wait cursor is shown: +1 begin, -1 end, 0 restore.
typedef void (*AFX_WAITCURSOR_PROC)(int nCode);
void AfxSetWaitCursorProc(AFX_WAITCURSOR_PROC pfn);

// Handed to ON_UPDATE_COMMAND_UI handlers: one user-interface item (menu item or control) whose
// state the handler sets. DoUpdate routes the update and, when nobody handles it and
// bDisableIfNoHndler is set, disables the item.
class CCmdUI {
public:
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    CWnd* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
    UINT m_nIndexMax = 0;
    CMenu* m_pParentMenu = nullptr;

    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};
