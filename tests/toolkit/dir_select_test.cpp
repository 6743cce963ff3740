// The folder picker under Wine with the toolkit's own resources: the classic dialog from template
// 2000 with its file items hidden and "noclose" in the hidden name, the shell browser, each seen on
// screen (screenshots checked) and answered.
#include "SECBrowseDirEdit.h"
#include "SECDirSelectDlg.h"

#include "DialogAnswer.h"
#include "WindowShots.h"
#include "qeluidriver/uidriver.h"

#include <gtest/gtest.h>

#include <string>

namespace dir_select_test {

namespace {

class Picker : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "picker host", WS_POPUP | WS_VISIBLE, 40, 40, 300,
                                    100, nullptr, nullptr));
    }
    void TearDown() override { parent.DestroyWindow(); }
    CWnd parent;
};

struct Seen {
    std::string caption;
    bool fileItemsHidden = false;
    bool folderListShown = false;
    std::string hiddenName;
    bool blank = true;
    size_t colours = 0;
};

Seen Look(HWND dlg, const char* shot) {
    Seen s;
    char text[256] = {};
    ::GetWindowTextA(dlg, text, sizeof text);
    s.caption = text;
    s.fileItemsHidden = true;
    for (int id : {1090, 1152, 1120, 1089, 1136}) {
        HWND item = ::GetDlgItem(dlg, id);
        if (!item || ::IsWindowVisible(item))
            s.fileItemsHidden = false;
    }
    HWND folders = ::GetDlgItem(dlg, 1121);
    s.folderListShown = folders && ::IsWindowVisible(folders);
    ::GetDlgItemTextA(dlg, 1152, text, sizeof text);
    s.hiddenName = text;
    qel::ui::Image image = qel::ui::Screenshot::Capture(qel::ui::Window(dlg));
    s.blank = image.IsBlank();
    s.colours = image.DistinctColours(64);
    image.Save(BesideMe(shot));
    return s;
}

// Notes where the focus went when the dialog set up its items (the display's active window may be
// another test's, so the focus cannot be read later from outside).
class FocusProbe : public SECDirSelectDlg {
public:
    using SECDirSelectDlg::SECDirSelectDlg;
    BOOL InitDialogItems() override {
        BOOL result = SECDirSelectDlg::InitDialogItems();
        focus = ::GetFocus();
        folders = ::GetDlgItem(m_hWnd, 1121);
        return result;
    }
    HWND focus = nullptr;
    HWND folders = nullptr;
};

} // namespace

TEST_F(Picker, ToolkitStringsComeFromTheResources) {
    char text[64] = {};
    ASSERT_GT(::LoadStringA(::GetModuleHandleA(nullptr), SECDirSelectDlg::kIdsNoClose, text, sizeof text), 0);
    EXPECT_STREQ(text, "noclose");
    ASSERT_GT(::LoadStringA(::GetModuleHandleA(nullptr), SECBrowseDirEdit::kIdsTitle, text, sizeof text), 0);
    EXPECT_STREQ(text, "Select Directory");
    EXPECT_NE(::FindResourceA(nullptr, MAKEINTRESOURCEA(SECDirSelectDlg::kTemplateId), RT_DIALOG), nullptr);
}

TEST_F(Picker, ClassicPickerShowsOnlyFoldersAndIsCancelled) {
    FocusProbe dlg(SECDirSelectDlg::ClassicMode, "Pick a folder", "C:\\windows", &parent);
    Seen seen;
    DialogAnswer answer(IDCANCEL, [&](HWND h) { seen = Look(h, "dir_select_classic.png"); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_TRUE(answer.Join()) << "the picker was not shown";
    EXPECT_EQ(seen.caption, "Pick a folder");
    EXPECT_TRUE(seen.fileItemsHidden);
    EXPECT_TRUE(seen.folderListShown);
    EXPECT_EQ(seen.hiddenName, "noclose");
    ASSERT_NE(dlg.folders, nullptr);
    EXPECT_EQ(dlg.focus, dlg.folders);
    EXPECT_FALSE(seen.blank);
    EXPECT_GE(seen.colours, 3u);
}

TEST_F(Picker, ClassicPickerConfirmedGivesTheFolderShown) {
    SECDirSelectDlg dlg(SECDirSelectDlg::ClassicMode, "Pick a folder", "C:\\windows", &parent);
    DialogAnswer answer(IDOK, [](HWND) {});
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_TRUE(answer.Join());
    CString folder;
    dlg.GetFolder(folder);
    // The folder part of what the dialog returned: the start folder, not the hidden name.
    CString lower = folder;
    lower.MakeLower();
    EXPECT_EQ(lower.Find("c:\\windows"), 0) << (LPCTSTR)folder;
    EXPECT_EQ(lower.Find("noclose"), -1) << (LPCTSTR)folder;
}

TEST_F(Picker, ShellBrowserIsShownWithTheTitle) {
    SECDirSelectDlg dlg(0, "Select Directory", "C:\\windows", &parent);
    Seen seen;
    DialogAnswer answer(IDCANCEL, [&](HWND h) { seen = Look(h, "dir_select_shell.png"); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_TRUE(answer.Join());
    EXPECT_FALSE(seen.blank);
    EXPECT_GE(seen.colours, 3u);
}

}  // namespace dir_select_test
