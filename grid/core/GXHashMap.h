// The chained hash map that every keyed map of the grid is built on: a bucket table allocated on
// first insertion, nodes taken from a free list that is filled from blocks of nodes, and removed
// nodes returned to that free list. The concrete maps choose the key, the value and the bucket of
// a key through a traits class:
//   static UINT Bucket(const KEY& key, UINT nTableSize);
//   static bool Equal(const KEY& a, const KEY& b);
//   static const bool kEmptyOnLastRemove;   // removing the last element frees blocks and table
#pragma once

#include <afx.h>

#include <cstring>
#include <new>

template <class KEY, class VALUE, class TRAITS>
class GXHashMap {
public:
    struct Node {
        Node* pNext;
        UINT nBucket;
        KEY key;
        VALUE value;
    };

    explicit GXHashMap(int nBlockSize, UINT nTableSize)
        : m_pHashTable(NULL), m_nHashTableSize(nTableSize), m_nCount(0), m_pFreeList(NULL), m_pBlocks(NULL),
          m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10)
    {
    }
    ~GXHashMap() { RemoveAll(); }
    GXHashMap(const GXHashMap&) = delete;
    GXHashMap& operator=(const GXHashMap&) = delete;

    int GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }
    UINT GetHashTableSize() const { return m_nHashTableSize; }
    BOOL HasHashTable() const { return m_pHashTable != NULL; }

    void InitHashTable(UINT nHashSize)
    {
        if (nHashSize == 0)
            nHashSize = 1;
        delete[] m_pHashTable;
        m_pHashTable = NULL;
        m_pHashTable = new Node*[nHashSize]();
        m_nHashTableSize = nHashSize;
    }

    BOOL Lookup(const KEY& key, VALUE& rValue) const
    {
        const Node* p = Find(key);
        if (p == NULL)
            return FALSE;
        rValue = p->value;
        return TRUE;
    }

    // The value slot of the key; a new key gets a zeroed value.
    VALUE& SetAt(const KEY& key) { return FindOrAdd(key)->value; }
    void SetAt(const KEY& key, const VALUE& value) { FindOrAdd(key)->value = value; }
    VALUE& operator[](const KEY& key) { return SetAt(key); }

    // The node of the key, or NULL.
    Node* Find(const KEY& key) const
    {
        if (m_pHashTable == NULL)
            return NULL;
        for (Node* p = m_pHashTable[TRAITS::Bucket(key, m_nHashTableSize)]; p != NULL; p = p->pNext)
            if (TRAITS::Equal(p->key, key))
                return p;
        return NULL;
    }

    Node* FindOrAdd(const KEY& key)
    {
        if (Node* p = Find(key))
            return p;
        if (m_pHashTable == NULL)
            InitHashTable(m_nHashTableSize);
        const UINT nBucket = TRAITS::Bucket(key, m_nHashTableSize);
        Node* p = NewNode(key);
        p->nBucket = nBucket;
        p->pNext = m_pHashTable[nBucket];
        m_pHashTable[nBucket] = p;
        return p;
    }

    BOOL RemoveKey(const KEY& key)
    {
        if (m_pHashTable == NULL)
            return FALSE;
        Node** ppPrev = &m_pHashTable[TRAITS::Bucket(key, m_nHashTableSize)];
        for (Node* p = *ppPrev; p != NULL; ppPrev = &p->pNext, p = p->pNext) {
            if (TRAITS::Equal(p->key, key)) {
                *ppPrev = p->pNext;
                FreeNode(p);
                if (TRAITS::kEmptyOnLastRemove && m_nCount == 0)
                    RemoveAll();
                return TRUE;
            }
        }
        return FALSE;
    }

    void RemoveAll()
    {
        if (m_pHashTable != NULL) {
            for (UINT i = 0; i < m_nHashTableSize; i++)
                for (Node* p = m_pHashTable[i]; p != NULL; p = p->pNext)
                    DestroyNode(p);
        }
        delete[] m_pHashTable;
        m_pHashTable = NULL;
        m_nCount = 0;
        m_pFreeList = NULL;
        while (m_pBlocks != NULL) {
            Block* pNext = m_pBlocks->pNext;
            ::operator delete(m_pBlocks);
            m_pBlocks = pNext;
        }
    }

    POSITION GetStartPosition() const { return m_nCount == 0 ? NULL : BEFORE_START_POSITION; }

    // Buckets in index order, each chain from its head.
    const Node* GetNextNode(POSITION& rPos) const
    {
        const Node* p = reinterpret_cast<const Node*>(rPos);
        if (p == reinterpret_cast<const Node*>(BEFORE_START_POSITION)) {
            p = NULL;
            for (UINT i = 0; i < m_nHashTableSize && p == NULL; i++)
                p = m_pHashTable[i];
        }
        const Node* pNext = p->pNext;
        for (UINT i = p->nBucket + 1; pNext == NULL && i < m_nHashTableSize; i++)
            pNext = m_pHashTable[i];
        rPos = reinterpret_cast<POSITION>(const_cast<Node*>(pNext));
        return p;
    }

    void GetNextAssoc(POSITION& rPos, KEY& rKey, VALUE& rValue) const
    {
        const Node* p = GetNextNode(rPos);
        rKey = p->key;
        rValue = p->value;
    }

private:
    struct Block {
        Block* pNext;
    };

    Node* NewNode(const KEY& key)
    {
        if (m_pFreeList == NULL) {
            // One block: a header, then block-size nodes threaded onto the free list.
            const size_t nHeader = (sizeof(Block) + alignof(Node) - 1) / alignof(Node) * alignof(Node);
            BYTE* raw = static_cast<BYTE*>(::operator new(nHeader + sizeof(Node) * (size_t)m_nBlockSize));
            Block* pBlock = reinterpret_cast<Block*>(raw);
            pBlock->pNext = m_pBlocks;
            m_pBlocks = pBlock;
            Node* nodes = reinterpret_cast<Node*>(raw + nHeader);
            for (int i = m_nBlockSize - 1; i >= 0; i--) {
                nodes[i].pNext = m_pFreeList;
                m_pFreeList = &nodes[i];
            }
        }
        Node* p = m_pFreeList;
        Node* pNextFree = p->pNext;
        // Construct key and value in place; the value starts zeroed.
        std::memset(static_cast<void*>(&p->key), 0, sizeof(KEY));
        new (&p->key) KEY(key);
        std::memset(static_cast<void*>(&p->value), 0, sizeof(VALUE));
        new (&p->value) VALUE();
        m_pFreeList = pNextFree;
        m_nCount++;
        return p;
    }

    static void DestroyNode(Node* p)
    {
        p->value.~VALUE();
        p->key.~KEY();
    }

    void FreeNode(Node* p)
    {
        DestroyNode(p);
        p->pNext = m_pFreeList;
        m_pFreeList = p;
        m_nCount--;
    }

    Node** m_pHashTable;
    UINT m_nHashTableSize;
    int m_nCount;
    Node* m_pFreeList;
    Block* m_pBlocks;
    int m_nBlockSize;
};
