// The OLE object cell under Wine. On a grid window: the current cell shows the hot-spot button in
// the 13-pixel strip at its right edge and nothing else changes in the cell; a real click on the
// button reaches the grid but opens nothing (no viewer in this grid) and Delete leaves the object.
// The viewer: object bytes naming a class that is not registered as an insertable object are
// refused with the grid's message before any server is asked for.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <string>

#include "CGXChild.h"
#include "CGXGenericViewerImpl.h"
#include "CGXGridWnd.h"
#include "CGXOlePreview.h"
#include "CGXOleVarUserAttribute.h"
#include "CGXStyle.h"
#include "GXGridEngine.h"
#include "GXOleObjectHeader.h"
#include "../gridwindow_mouse/RealMouse.h"
#include "../gridwindow_support/GridHostWindow.h"
#include "../gridwindow_support/ModalBoxAnswer.h"
#include "../toolkit/MemorySurface.h"
#include "../toolkit/MessagePump.h"

namespace {

// The fixture puts one OLE object into cell (2, 2) of a real grid window, and the tests work on it
// by painting the grid off screen, sending real input and opening a viewer directly. ObjectBytes
// builds the data, ObjectStyle carries it as a user attribute of a cell style, and ObjectSize
// reads it back from the composed style, which is how a test sees that the object survived. Posted
// messages and input take effect only while messages are pumped, so steps that depend on them pump
// first. FakeClass supplies the registry entries for the viewer test.
class OleGridWnd : public CGXGridWnd {
public:
    void OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol) override { ++clicks; }
    int clicks = 0;
};

// Object bytes: a header naming the class, a small stream, the trailer.
COleVariant ObjectBytes(const char* pszClass)
{
    std::vector<unsigned char> v = GXWriteOleObjectHeader(pszClass, "Test object");
    // 24 stream bytes, then 4 for the trailer the header reader demands. For "Paint.Picture" the
    // header takes 16 + 12 + 14 = 42 bytes, so the cell holds 70.
    for (int i = 0; i < 24 + 4; ++i)
        v.push_back((unsigned char)i);
    CByteArray bytes;
    bytes.SetSize((INT_PTR)v.size());
    for (size_t i = 0; i < v.size(); ++i)
        bytes[(INT_PTR)i] = v[i];
    return COleVariant(bytes);
}

CGXStyle ObjectStyle(const char* pszClass)
{
    CGXOleVarUserAttribute attr;
    attr.SetVariant(ObjectBytes(pszClass));
    CGXStyle style;
    style.SetControl(CGXOlePreview::idControl).SetUserAttribute(CGXOlePreview::attrObjectData, attr);
    return style;
}

// Size of the object as the grid hands it out, or -1 when the attribute is absent, has another
// type, holds no variant or holds no byte array. An empty array gives 0, so the two cases stay
// apart.
LONG ObjectSize(CGXGridWnd& grid, ROWCOL nRow, ROWCOL nCol)
{
    CGXStyle style;
    grid.ComposeStyleRowCol(nRow, nCol, &style);
    if (!style.HasUserAttribute(CGXOlePreview::attrObjectData))
        return -1;
    const auto* p = dynamic_cast<const CGXOleVarUserAttribute*>(&style.GetUserAttribute(CGXOlePreview::attrObjectData));
    CByteArray bytes;
    return p != nullptr && p->GetVariant() != nullptr && p->GetVariant()->GetByteArray(bytes) ? (LONG)bytes.GetSize() : -1;
}

class OleWndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // OLE is initialized for the calling thread only, so this has to run on the thread that
        // runs the tests.
        GXStartGridEngine();
        ::OleInitialize(nullptr);
    }
    void SetUp() override
    {
        m_host = CreateGridHost(m_grid, "ole cell test", CRect(40, 40, 460, 260), CRect(0, 0, 400, 200), 0, 100);
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_NE(m_host, nullptr);
        m_grid.SetRowCount(4);
        m_grid.SetColCount(3);
        m_grid.SetColWidth(1, 3, 110);
        m_grid.SetRowHeight(1, 4, 26);
        const CGXStyle object = ObjectStyle("Paint.Picture");
        ASSERT_TRUE(m_grid.SetStyleRangeBasic(CGXRange(2, 2), &object));
        // Keyboard input goes to the window with the focus; the Delete test relies on this.
        m_grid.SetFocus();
    }
    void TearDown() override
    {
        m_grid.DestroyWindow();
        ::DestroyWindow(m_host);
    }
    void Paint(MemorySurface& s)
    {
        // The same fill before each paint keeps untouched pixels equal in both pictures, and as it
        // is not black they are not counted as glyph bars.
        s.Fill(RGB(1, 2, 3));
        m_grid.SendMessage(WM_PRINTCLIENT, (WPARAM)s.dc, PRF_CLIENT);
    }

    OleGridWnd m_grid;
    HWND m_host = nullptr;
};

TEST_F(OleWndTest, CurrentCellShowsTheButtonAtItsRightEdgeOnly)
{
    const CRect cell = m_grid.CalcRectFromRange(2, 2, 2, 2);
    MemorySurface before(400, 200), after(400, 200);
    // The first picture needs another cell to be current, so that (2, 2) is drawn without its
    // button.
    m_grid.SetCurrentCell(1, 1);
    // The condition is never true, so this pumps for the full 50 ms.
    PumpMessagesUntil([] { return false; }, 50);
    Paint(before);
    m_grid.SetCurrentCell(2, 2);
    PumpMessagesUntil([] { return false; }, 50);
    Paint(after);

    CGXControl* p = m_grid.GetControl(2, 2);
    ASSERT_TRUE(p != nullptr && p->IsKindOf(RUNTIME_CLASS(CGXOlePreview)));
    RECT b;
    static_cast<CGXOlePreview*>(p)->GetButton()->GetRect(b);
    const CRect button(b);
    EXPECT_EQ(button.Width(), 13);
    // With cell.right at 200, a button ending at 198 or 199 passes and one ending at 200 does not.
    EXPECT_TRUE(button.right < cell.right && button.right >= cell.right - 2) << "the strip is not at the right edge";
    // Inside the cell (away from the current-cell frame) only the button's strip changed, and it
    // holds the dark bars of the glyph.
    int changedOutside = 0, dark = 0;
    for (int y = cell.top + 3; y < cell.bottom - 3; ++y)
        for (int x = cell.left + 3; x < cell.right - 3; ++x) {
            // The dark test below masks off the top byte, so only the three colour bytes have to
            // be zero.
            const bool changed = before.Pixel(x, y) != after.Pixel(x, y);
            if (!button.PtInRect(CPoint(x, y)))
                changedOutside += changed;
            else if ((after.Pixel(x, y) & 0xFFFFFF) == 0)
                ++dark;
        }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_GT(dark, 0) << "no glyph in the button";
}

TEST_F(OleWndTest, ClickAndDeleteOpenNothingAndKeepTheObject)
{
    m_grid.SetCurrentCell(2, 2);
    PumpMessagesUntil([] { return false; }, 50);
    const LONG size = ObjectSize(m_grid, 2, 2);
    // Without this check a missing object would give -1 both here and at the end, and the last
    // comparison would pass.
    ASSERT_GT(size, 0);
    RECT b;
    static_cast<CGXOlePreview*>(m_grid.GetControl(2, 2))->GetButton()->GetRect(b);
    const CPoint centre((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    realmouse::Press(m_grid.m_hWnd, centre, MOUSEEVENTF_LEFTDOWN);
    realmouse::Send(realmouse::ToScreen(m_grid.m_hWnd, centre), MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(PumpMessagesUntil([&] { return m_grid.clicks > 0; }, 3000)) << "the click did not reach the grid";
    // No viewer: no box, no server, the object as it was.
    EXPECT_THROW(qel::ui::MessageBoxWindow::WaitFor(::GetCurrentProcessId(), 300), qel::ui::UiError);
    CGXOlePreview* cell = static_cast<CGXOlePreview*>(m_grid.GetControl(2, 2));
    EXPECT_EQ(cell->GetSpawnedViewer(), nullptr);

    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = VK_DELETE;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, in, sizeof(INPUT));
    // The key state is negative while the key is down, but also non-negative before the press has
    // been taken from the queue. The fixed 100 ms that follow give the keystroke time to arrive.
    PumpMessagesUntil([] { return ::GetKeyState(VK_DELETE) >= 0; }, 2000);
    PumpMessagesUntil([] { return false; }, 100);
    // Leaving the cell gives a pending change the chance to be stored before the size is compared.
    m_grid.SetCurrentCell(1, 1);
    EXPECT_EQ(ObjectSize(m_grid, 2, 2), size);
}

// A class registered by the test (and removed after it), with or without the insertable mark.
class FakeClass {
public:
    FakeClass(const char* pszProgId, bool bInsertable) : m_progId(pszProgId)
    {
        // Each kind has its own CLSID, because the viewer test keeps a plain and a marked class
        // registered at the same time.
        const std::string clsid =
            bInsertable ? "{6B1F0A53-2C9E-4B7A-9D1E-51A0C0FFEE02}" : "{6B1F0A53-2C9E-4B7A-9D1E-51A0C0FFEE01}";
        // Deleting these two trees in the destructor also removes the subkeys written below.
        m_keys = {m_progId, "CLSID\\" + clsid};
        SetValue(m_progId + "\\CLSID", clsid);
        SetValue("CLSID\\" + clsid + "\\ProgID", m_progId);
        if (bInsertable)
            SetValue("CLSID\\" + clsid + "\\Insertable", "");
    }
    ~FakeClass()
    {
        for (const std::string& k : m_keys)
            ::RegDeleteTreeA(HKEY_CLASSES_ROOT, k.c_str());
    }

private:
    static void SetValue(const std::string& key, const std::string& value)
    {
        // Missing parent keys are created on the way, and the stored size counts the terminating
        // zero. A failure is not reported here; the tests notice it when CLSIDFromProgID finds no
        // class.
        HKEY h = nullptr;
        if (::RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) ==
            ERROR_SUCCESS) {
            ::RegSetValueExA(h, nullptr, 0, REG_SZ, (const BYTE*)value.c_str(), (DWORD)value.size() + 1);
            ::RegCloseKey(h);
        }
    }
    std::string m_progId;
    std::vector<std::string> m_keys;
};

TEST_F(OleWndTest, ViewerRefusesClassesThatAreNoInsertableObjects)
{
    FakeClass plain("QelTest.NotInsertable", false);
    CLSID clsid = {};
    // Shows that the lookup works, so the refusal below comes from the missing mark and not from
    // an unknown name.
    ASSERT_TRUE(SUCCEEDED(::CLSIDFromProgID(L"QelTest.NotInsertable", &clsid))) << "the fake class is not seen";
    EXPECT_FALSE(CGXGenericViewerImpl::IsInsertableClass(clsid));
    CGXOlePreview* cell = static_cast<CGXOlePreview*>(m_grid.GetControl(2, 2));
    for (const char* pszClass : {"QelTest.NotInsertable", "No.Such.Class"}) {
        CGXGenericViewerImpl viewer;
        // Starts as TRUE so that only a result from Open can make it FALSE.
        BOOL bOpened = TRUE;
        // Open does not return while its message box is up, so the call runs inside the helper
        // that answers the box with OK.
        const ModalBoxAnswer box =
            AnswerModalBox([&] { bOpened = viewer.Open(ObjectStyle(pszClass), &m_grid, cell, FALSE); }, IDOK);
        EXPECT_EQ(box.error, "") << pszClass;
        EXPECT_EQ(box.text, "The binary data is not valid.") << pszClass;
        EXPECT_FALSE(bOpened) << pszClass;
        EXPECT_EQ(viewer.GetOleObject(), nullptr);
        EXPECT_EQ(viewer.GetOwner(), nullptr);
        EXPECT_TRUE(viewer.HasValidData()) << "the cell's bytes stay with the viewer until it is released";
        viewer.Release();
        EXPECT_FALSE(viewer.HasValidData());
    }
    {
        // The counterpart: the same kind of registration plus the mark is accepted. The block
        // removes these keys before those of the plain class.
        FakeClass marked("QelTest.Insertable", true);
        CLSID marked_clsid = {};
        ASSERT_TRUE(SUCCEEDED(::CLSIDFromProgID(L"QelTest.Insertable", &marked_clsid)));
        EXPECT_TRUE(CGXGenericViewerImpl::IsInsertableClass(marked_clsid));
    }
}

} // namespace
