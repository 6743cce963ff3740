/*
 * Decides whether a style holds everything that another style includes, with equal values, and
 * stops at the first difference. Simple attributes are driven by two tables of include test and
 * comparison, which Holds walks. CompareSubset runs the first table, then borders and font, then
 * the second table and last the user attributes. What only the first style includes does not count
 * against it.
 */
#include "CGXStyleCompareSubsetImp.h"

#include "CGXFeatureGlobals.h"
#include "CGXGridGlobals.h"
#include "CGXStyle.h"

namespace {
// One attribute: its include test and a comparison of its values.
struct Test {
    // Both are plain pointers, so the tables are constant data; the lambdas made by GX_SAME
    // capture nothing and therefore convert to function pointers.
    BOOL (CGXStyle::*included)() const;
    bool (*same)(const CGXStyle&, const CGXStyle&);
};

#define GX_SAME(expr) [](const CGXStyle& a, const CGXStyle& b) { return a.expr == b.expr; }

// In the order the comparison runs; the first difference ends it.
const Test kTests[] = {
    {&CGXStyle::GetIncludeHorizontalAlignment, GX_SAME(GetHorizontalAlignment())},
    {&CGXStyle::GetIncludeVerticalAlignment, GX_SAME(GetVerticalAlignment())},
    {&CGXStyle::GetIncludeReadOnly, GX_SAME(GetReadOnly())},
    {&CGXStyle::GetIncludeFloatCell, GX_SAME(GetFloatCell())},
    {&CGXStyle::GetIncludeFloodCell, GX_SAME(GetFloodCell())},
    {&CGXStyle::GetIncludeMergeCell, GX_SAME(GetMergeCell())},
    {&CGXStyle::GetIncludeDraw3dFrame, GX_SAME(GetDraw3dFrame())},
    {&CGXStyle::GetIncludeMaxLength, GX_SAME(GetMaxLength())},
    {&CGXStyle::GetIncludeVerticalScrollbar, GX_SAME(GetVerticalScrollbar())},
    {&CGXStyle::GetIncludeTextColor, GX_SAME(GetTextColor())},
    {&CGXStyle::GetIncludeWrapText, GX_SAME(GetWrapText())},
    {&CGXStyle::GetIncludeAutoSize, GX_SAME(GetAutoSize())},
    {&CGXStyle::GetIncludeAllowEnter, GX_SAME(GetAllowEnter())},
    {&CGXStyle::GetIncludeEnabled, GX_SAME(GetEnabled())},
    {&CGXStyle::GetIncludeTriState, GX_SAME(GetTriState())},
    {&CGXStyle::GetIncludeControl, GX_SAME(GetControl())},
    {&CGXStyle::GetIncludeInterior, GX_SAME(GetInteriorBrush())},
};

// Kept apart from the first table so that borders and font are compared in between.
const Test kLaterTests[] = {
    {&CGXStyle::GetIncludeValue, GX_SAME(GetValue())},
    {&CGXStyle::GetIncludeFormat, GX_SAME(GetFormat())},
    {&CGXStyle::GetIncludePlaces, GX_SAME(GetPlaces())},
    {&CGXStyle::GetIncludeBaseStyle, GX_SAME(GetBaseStyle())},
    {&CGXStyle::GetIncludeChoiceList, GX_SAME(GetChoiceList())},
    {&CGXStyle::GetIncludeItemData, GX_SAME(GetItemData())},
};
#undef GX_SAME

bool Holds(const Test* first, const Test* last, const CGXStyle& style, const CGXStyle& other)
{
    // Values are compared only when both styles include the attribute. If just the other includes
    // read-only, the result is false; if just the style does, the row is passed over.
    for (const Test* t = first; t != last; ++t)
        if ((other.*t->included)() && (!(style.*t->included)() || !t->same(style, other)))
            return false;
    return true;
}
} // namespace

BOOL CGXStyleCompareSubsetImp::CompareSubset(const CGXStyle& style, const CGXStyle& other)
{
    if (!Holds(std::begin(kTests), std::end(kTests), style, other))
        return FALSE;
    if (other.GetIncludeBorders()) {
        if (!style.GetIncludeBorders())
            return FALSE;
        // Sides count one by one: when the other has only side 2, the style's remaining sides do
        // not matter.
        for (int side = 0; side < 4; side++)
            if (other.HasBorderSide(side) && (!style.HasBorderSide(side) || !(style.GetBorders(side) == other.GetBorders(side))))
                return FALSE;
    }
    if (other.GetIncludeFont() && (!style.GetIncludeFont() || !style.GetFont().MatchesIncluded(other.GetFont())))
        return FALSE;
    if (!Holds(std::begin(kLaterTests), std::end(kLaterTests), style, other))
        return FALSE;
    const CGXUserAttributeMap* pOther = other.GetUserAttributeMap();
    // A null or empty map on the other side asks for nothing, so the style's own attributes are
    // not looked at.
    if (pOther != NULL && !pOther->IsEmpty()) {
        const CGXUserAttributeMap* pMine = style.GetUserAttributeMap();
        // A smaller map cannot hold all of the other's ids, which spares the search.
        if (pMine == NULL || pMine->GetSize() < pOther->GetSize())
            return FALSE;
        // Each of the other's attributes by its id, so that an extra attribute of the style
        // with a smaller id does not make the two look different.
        for (int i = 0; i < pOther->GetSize(); i++) {
            const CGXAbstractUserAttribute* a = pOther->GetAttributeAt(i);
            const CGXAbstractUserAttribute* mine = pMine->GetAttribute(a->m_nId);
            if (mine == NULL || !mine->IsEqual(*a))
                return FALSE;
        }
    }
    return TRUE;
}

void AFXAPI GXInstallStyleCompareSubset()
{
    GXInstallFeature<CGXStyleCompareSubsetImp>(&GXGetAppData()->m_pStyleCompareSubsetImp);
}
