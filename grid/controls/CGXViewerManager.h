// The viewers of the OLE object cells by viewer id: a missing viewer is made by the factory, and
// the viewers and the factory are deleted with the manager.
#pragma once

#include "CGXNodeManager.h"
#include "CGXOleViewer.h"

class CGXViewerManager : public CGXNodeManager<CGXOleViewer> {
public:
    // Takes ownership of the factory; null gives the default factory.
    explicit CGXViewerManager(CGXOleViewerFactory* pFactory = NULL);
    ~CGXViewerManager() override;

    virtual CGXOleViewer* FindOrCreateViewer(unsigned long nViewerID);
    virtual CGXOleViewer* GetViewer(unsigned long nViewerID);

protected:
    CGXOleViewer* CreateNode(unsigned long nViewerID) override;

private:
    CGXOleViewerFactory* m_pFactory;
};
