/*
 * Looks up OLE viewers by id: both public lookups end in the node manager's find-or-create, and a
 * missing id comes back through CreateNode to the factory, which the manager owns.
 */
#include "CGXViewerManager.h"

CGXViewerManager::CGXViewerManager(CGXOleViewerFactory* pFactory)
    : m_pFactory(pFactory != NULL ? pFactory : new CGXGenericViewerFactory)
{
}

CGXViewerManager::~CGXViewerManager()
{
    RemoveAll();  // the viewers go before the factory that made them
    delete m_pFactory;
}

CGXOleViewer* CGXViewerManager::FindOrCreateViewer(unsigned long nViewerID)
{
    return FindOrCreate(nViewerID);
}

CGXOleViewer* CGXViewerManager::GetViewer(unsigned long nViewerID)
{
    return FindOrCreateViewer(nViewerID);
}

CGXOleViewer* CGXViewerManager::CreateNode(unsigned long nViewerID)
{
    return m_pFactory->CreateViewer(nViewerID);
}
