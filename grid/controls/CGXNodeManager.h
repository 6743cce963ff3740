// An owning map of nodes by id: a missing node is made on first request (from the runtime class
// given at construction; a derived manager may make it otherwise) and every node is deleted with
// the map. A node can also be taken out without deleting it, handing its ownership on.
#pragma once

#include <afxtempl.h>

template <class NODE>
class CGXNodeManager {
public:
    explicit CGXNodeManager(CRuntimeClass* pNodeClass = NULL) : m_pNodeClass(pNodeClass), m_map(10)
    {
        m_map.InitHashTable(17);
    }
    virtual ~CGXNodeManager() { RemoveAll(); }

    // The node of the id, made when missing; NULL when none can be made.
    virtual NODE* FindOrCreate(unsigned long nID)
    {
        NODE* pNode = NULL;
        if (m_map.Lookup(nID, pNode))
            return pNode;
        pNode = CreateNode(nID);
        if (pNode != NULL)
            m_map.SetAt(nID, pNode);
        return pNode;
    }
    NODE* Lookup(unsigned long nID) const
    {
        NODE* pNode = NULL;
        return m_map.Lookup(nID, pNode) ? pNode : NULL;
    }
    // Takes the node out of the map; deletes it when bDelete, else the caller owns it now.
    void Remove(unsigned long nID, BOOL bDelete = TRUE)
    {
        NODE* pNode = NULL;
        if (!m_map.Lookup(nID, pNode))
            return;
        m_map.RemoveKey(nID);
        if (bDelete)
            delete pNode;
    }
    void RemoveAll()
    {
        POSITION pos = m_map.GetStartPosition();
        while (pos != NULL) {
            unsigned long nID = 0;
            NODE* pNode = NULL;
            m_map.GetNextAssoc(pos, nID, pNode);
            delete pNode;
        }
        m_map.RemoveAll();
    }
    int GetCount() const { return m_map.GetCount(); }

protected:
    virtual NODE* CreateNode(unsigned long nID)
    {
        (void)nID;
        if (m_pNodeClass == NULL)
            return NULL;
        CObject* pObject = m_pNodeClass->CreateObject();
        NODE* pNode = dynamic_cast<NODE*>(pObject);
        if (pNode == NULL)
            delete pObject;  // the class makes no node of this kind
        return pNode;
    }

private:
    CRuntimeClass* m_pNodeClass;
    CMap<unsigned long, unsigned long, NODE*, NODE*> m_map;

    CGXNodeManager(const CGXNodeManager&) = delete;
    CGXNodeManager& operator=(const CGXNodeManager&) = delete;
};
