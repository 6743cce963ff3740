// A folder-path edit whose "..." button runs the folder picker.
#pragma once

#include "SECBrowseEditBase.h"

class SECBrowseDirEdit : public SECBrowseEditBase {
public:
    static constexpr UINT kIdsTitle = 20625;
    SECBrowseDirEdit();
    void OnBrowse() override;
    void SetMode(UINT nMode) { m_nMode = nMode; }

protected:
    UINT m_nMode = 1;
};
