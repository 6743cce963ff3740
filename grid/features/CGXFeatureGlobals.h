// Process-wide slots of the data-level features that the value types of the grid core do not
// reach themselves (date and time, span pools, the older style reader, the print device), and the list of every
// installed data-level feature, which deletes them at engine end. Installers create their object
// only while its slot is empty, so the first installer of a shared slot wins.
#pragma once

#include <afx.h>

#include <memory>
#include <vector>

class CGXAbstractDateTimeImp;
class CGXAbstractSpanCellPoolImp;
class CGXAbstractDelayedRangePoolImp;
class CGXAbstractSerializeQZ5CompatibleImp;
class CGXAbstractPrintDeviceImp;

class CGXFeatureGlobals {
public:
    CGXFeatureGlobals();
    ~CGXFeatureGlobals();
    CGXFeatureGlobals(const CGXFeatureGlobals&) = delete;
    CGXFeatureGlobals& operator=(const CGXFeatureGlobals&) = delete;

    CGXAbstractDateTimeImp* m_pDateTimeImp;  // one slot for both date/time implementations
    CGXAbstractSpanCellPoolImp* m_pSpanCellPoolImp;
    CGXAbstractDelayedRangePoolImp* m_pDelayedRangePoolImp;
    CGXAbstractSerializeQZ5CompatibleImp* m_pSerializeQZ5CompatibleImp;
    CGXAbstractPrintDeviceImp* m_pPrintDeviceImp;

    // Takes ownership of a feature object; at termination it is deleted and its slot emptied.
    template <class T, class SLOT>
    void Register(T* pFeature, SLOT** ppSlot)
    {
        m_features.push_back(std::unique_ptr<Holder>(new HolderOf<T, SLOT>(pFeature, ppSlot)));
    }

    // Deletes every registered feature, newest first, and empties their slots.
    void Terminate();

private:
    struct Holder {
        virtual ~Holder() {}
    };
    template <class T, class SLOT>
    struct HolderOf : Holder {
        HolderOf(T* p, SLOT** pp) : m_p(p), m_pp(pp) {}
        ~HolderOf() override
        {
            if (*m_pp == m_p)
                *m_pp = NULL;
            delete m_p;
        }
        T* m_p;
        SLOT** m_pp;
    };
    std::vector<std::unique_ptr<Holder>> m_features;
};

CGXFeatureGlobals* AFXAPI GXGetFeatureData();

// Installs (once) and registers a feature object into a slot; returns TRUE when it was created.
template <class T, class SLOT>
BOOL GXInstallFeature(SLOT** ppSlot)
{
    if (*ppSlot != NULL)
        return FALSE;
    T* p = new T;
    *ppSlot = p;
    GXGetFeatureData()->Register(p, ppSlot);
    return TRUE;
}

// Every data-level feature of this library, in the engine's start-up order.
void AFXAPI GXInstallAllDataFeatures();
// Engine end: deletes every installed data-level feature.
void AFXAPI GXTerminateDataFeatures();
