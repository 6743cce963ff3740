// A grid that keeps range names (the plain grid keeps none), the way a derived grid does: each
// change records its opposite through the command factory, so Undo and Redo take it back.
#pragma once

#include <map>
#include <string>

#include "CGXCommand.h"
#include "CGXGridParam.h"
#include "GXGridFeatureImps.h"

template <class BASE>
class RangeNameGridT : public BASE {
public:
    std::map<std::string, CGXRange> m_names;

    BOOL SetRangeName(LPCTSTR pszName, const CGXRange* pRange, CObject* pObject = nullptr,
                      UINT flags = GX_UPDATENOW, int ctCmd = gxDo) override
    {
        (void)pObject; // nothing is attached to these names
        (void)flags;
        if (!pszName || !*pszName || !pRange)
            return FALSE;
        auto it = m_names.find(pszName);
        const BOOL bExisted = it != m_names.end();
        const CGXRange old = bExisted ? it->second : CGXRange();
        m_names[pszName] = *pRange;
        if (Recording(ctCmd))
            this->AddCommand(this->m_pCommandFactory->CreateSetRangeNameCmd(pszName, bExisted, old), ctCmd);
        return TRUE;
    }
    BOOL DeleteRangeName(LPCTSTR pszName, UINT flags = GX_UPDATENOW, int ctCmd = gxDo) override
    {
        (void)flags;
        auto it = pszName ? m_names.find(pszName) : m_names.end();
        if (it == m_names.end())
            return FALSE;
        const CGXRange range = it->second;
        m_names.erase(it);
        if (Recording(ctCmd))
            this->AddCommand(this->m_pCommandFactory->CreateDeleteRangeNameCmd(pszName, range, nullptr), ctCmd);
        return TRUE;
    }
    std::string Names() const
    {
        std::string s;
        for (const auto& [name, r] : m_names)
            s += name + "=" + std::to_string(r.top) + "," + std::to_string(r.left) + ":" + std::to_string(r.bottom) +
                 "," + std::to_string(r.right) + " ";
        return s;
    }

private:
    BOOL Recording(int ctCmd)
    {
        CGXGridParam* pParam = this->GetParam();
        return this->m_pCommandFactory && ctCmd != gxRollback && pParam && pParam->IsUndoEnabled();
    }
};
