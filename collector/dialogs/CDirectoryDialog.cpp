/*
 * Ties the edit to m_directory and attaches the browse button to it once the base OnInitDialog has
 * run.
 */
#include "CDirectoryDialog.h"

#include "resource.h"

// The header spells these ids as numbers and does without resource.h; a renumbered resource stops
// the build here.
static_assert(CDirectoryDialog::kTemplate == IDD_DIRECTORY_DIALOG, "the Collector's directory template");
static_assert(CDirectoryDialog::kDirectoryEdit == IDC_DIRECTORY, "the directory edit");

CDirectoryDialog::CDirectoryDialog(CWnd* pParent, UINT nIDTemplate) : CDialog(nIDTemplate, pParent) {}

CDirectoryDialog::~CDirectoryDialog() = default;

void CDirectoryDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kDirectoryEdit, m_directory);
}

BOOL CDirectoryDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Without its button the edit still takes a typed path.
    m_browse.Initialise(kDirectoryEdit, this);
    return TRUE;
}
