// The grid's dictionary of named base styles, control names and registered user attributes with
// their default styles. Archive, profile and copy forms come from the installed features.
#pragma once

#include <afx.h>

class CGXStyle;

class CGXStylesMap : public CObject {
    DECLARE_SERIAL(CGXStylesMap)
public:
    // A named base style; the map owns its style.
    struct BaseStyleInfo {
        BaseStyleInfo() : nID(0), nResourceID(0), pStyle(NULL), dwFlags(0) {}
        BaseStyleInfo(const BaseStyleInfo& src);
        ~BaseStyleInfo();
        BaseStyleInfo& operator=(const BaseStyleInfo&) = delete;
        WORD nID;
        DWORD nResourceID; // 0 for a style registered by name
        CString sName;
        CGXStyle* pStyle;
        DWORD dwFlags;
    };

    // A registered user attribute: its display name and default style (owned).
    struct UserAttrInfo {
        UserAttrInfo() : nID(0), pStyle(NULL) {}
        UserAttrInfo(const UserAttrInfo& src);
        ~UserAttrInfo();
        UserAttrInfo& operator=(const UserAttrInfo&) = delete;
        WORD nID;
        CString sName;
        CGXStyle* pStyle;
    };

    // The styles the map creates are of pStyleClass (CGXStyle when NULL).
    explicit CGXStylesMap(CRuntimeClass* pStyleClass = NULL);
    CGXStylesMap(const CGXStylesMap& src);
    ~CGXStylesMap() override;
    CGXStylesMap& operator=(const CGXStylesMap& src);

    void Serialize(CArchive& ar) override;
    virtual void WriteProfile() const;
    virtual void ReadProfile();

    // The string ids of the standard styles' names ("Standard", "Row Header", "Column Header").
    enum : UINT { idsStandard = 52768, idsRowHeader = 52769, idsColHeader = 52770 };

    // "Standard", "Column Header" and "Row Header" with their ids.
    void CreateStandardStyles();

    WORD RegisterStyle(LPCTSTR pszName, const CGXStyle& style, DWORD dwFlags = 0);
    WORD RegisterStyleFromResource(UINT nResourceID, const CGXStyle& style, DWORD dwFlags = 0);
    // Replaces the style of an existing entry (its name, resource id and flags stay) or adds one.
    void StoreEntry(WORD nID, const CGXStyle& style, LPCTSTR pszName, DWORD nResourceID, DWORD dwFlags);

    // 0 when unknown, the same as the first registered style.
    WORD GetStyleId(LPCTSTR pszName) const;
    WORD GetStyleIdFromResourceId(UINT nResourceID) const;
    // NULL (and resource id 0) when the id is unknown.
    LPCTSTR GetStyleName(WORD nID, UINT& nResourceID) const;
    BOOL LookupStyle(WORD nID, const CGXStyle*& pStyle) const;
    BOOL LookupStyle(WORD nID, CGXStyle*& pStyle) const;

    // Walks the names; NULL when none is registered.
    POSITION GetStartPosition() const;
    void GetNextStyle(POSITION& pos, WORD& nID, CString& sName, UINT& nResourceID, const CGXStyle*& pStyle) const;

    // Control names by control id, loaded from the string table; a missing string throws
    // CResourceException.
    void AddControlName(WORD nControlID);
    BOOL GetControlName(WORD nControlID, CString& sName) const;
    const CMapWordToPtr& GetControlNameMap() const { return m_ControlNameMap; }

    // The entry of the attribute id; a new one is named from the string table (a missing string
    // throws CResourceException) and its default style is a copy of pStyle when given.
    UserAttrInfo* AddUserAttribute(WORD nID, const CGXStyle* pStyle = NULL);
    const CMapWordToPtr& GetUserAttributeMap() const { return m_UserAttrInfoMap; }

    WORD m_wStyleStandard;
    WORD m_wStyleColHeader;
    WORD m_wStyleRowHeader;
    CString m_sSection;

    void Free();
    void FreeStyles();
    void FreeNames();

    // While a grid document is archived, the archive's document pointer names its styles map, so
    // that styles written without one still keep their base style.
    static CGXStylesMap* PASCAL FromArchive(const CArchive& ar);
    static CDocument* PASCAL AsArchiveDocument(CGXStylesMap* pStylesMap);

    CRuntimeClass* GetStyleClass() const { return m_pStyleClass; }
    CGXStyle* CreateStyle() const;
    WORD GetNextId() const { return m_nLastId; }
    // Objects kept by id for the features; the map owns and deletes them.
    CMapWordToOb& GetIdObjectMap() { return m_mwpIdInfo; }

private:
    // The copy, archive and profile features rebuild the indexes entry by entry.
    friend class CGXGridParamCopyOperatorImp;
    friend class CGXGridDocSerializeImp;
    friend class CGXGridProfileImp;

    WORD NewId();

    CRuntimeClass* m_pStyleClass;
    CMapWordToPtr m_BaseStyleMap;           // id -> BaseStyleInfo*
    CMapWordToOb m_mwpIdInfo;               // id -> owned object
    CMap<DWORD, DWORD, WORD, WORD> m_mapResourceIds;
    CMap<CString, LPCTSTR, WORD, WORD> m_mapNames;
    WORD m_nLastId;
    CMapWordToPtr m_ControlNameMap;         // id -> CString*
    CMapWordToPtr m_UserAttrInfoMap;        // id -> UserAttrInfo*
};
