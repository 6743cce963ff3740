// Older user attributes: a map of ids to texts, turned into typed attributes sorted by id.
#pragma once

#include "CGXAbstractSerializeQZ5CompatibleImp.h"

class CGXSerializeQZ5CompatibleImp : public CGXAbstractSerializeQZ5CompatibleImp {
public:
    void ReadUserAttributes(CGXStyle& style, CArchive& ar) override;
};

void AFXAPI GXInstallSerializeQZ5Compatible();
