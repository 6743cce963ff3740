/*
 * Checks the run-time class records that the DYNAMIC and DYNCREATE macros attach to classes
 * derived from CObject. A small family, with CCircle and CSquare under CShape and CTile under
 * CSquare, gives the tests base chains of different lengths. They read the records directly,
 * follow them from class to base, create objects through them and look them up by class name.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "qelafx/object.h"

namespace {

class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
public:
    ~CShape() override {}
};

class CCircle : public CShape {
    DECLARE_DYNCREATE(CCircle)
public:
    // Not zero, so that CreateObject is seen to run the constructor.
    int m_radius = 7;
};

class CSquare : public CShape {
    DECLARE_DYNCREATE(CSquare)
public:
    // Makes CSquare larger than CShape, so the size check can tell their records apart.
    int m_side = 3;
};

class CTile : public CSquare {
    DECLARE_DYNCREATE(CTile)
};

// Each DECLARE macro needs its matching IMPLEMENT, whose second argument becomes the base link
// that IsKindOf follows.
IMPLEMENT_DYNAMIC(CShape, CObject)
IMPLEMENT_DYNCREATE(CCircle, CShape)
IMPLEMENT_DYNCREATE(CSquare, CShape)
IMPLEMENT_DYNCREATE(CTile, CSquare)

TEST(RuntimeClass, RecordsDescribeTheClass)
{
    const CRuntimeClass* c = RUNTIME_CLASS(CSquare);
    EXPECT_STREQ("CSquare", c->m_lpszClassName);
    EXPECT_EQ((int)sizeof(CSquare), c->m_nObjectSize);
    EXPECT_EQ(RUNTIME_CLASS(CShape), c->m_pBaseClass);
    EXPECT_EQ(RUNTIME_CLASS(CObject), RUNTIME_CLASS(CShape)->m_pBaseClass);
    EXPECT_EQ(nullptr, RUNTIME_CLASS(CObject)->m_pBaseClass);
    // The schema value of a class declared without serialization, as IsSerializable confirms
    // below.
    EXPECT_EQ(0xFFFFu, RUNTIME_CLASS(CCircle)->m_wSchema);
}

TEST(RuntimeClass, KindTestsWalkTheBaseChain)
{
    CTile tile;
    const CObject& o = tile;
    EXPECT_EQ(RUNTIME_CLASS(CTile), o.GetRuntimeClass());
    struct Case {
        const CRuntimeClass* cls;
        bool expected;
    } cases[] = {
        {RUNTIME_CLASS(CTile), true},   {RUNTIME_CLASS(CSquare), true},  {RUNTIME_CLASS(CShape), true},
        {RUNTIME_CLASS(CObject), true}, {RUNTIME_CLASS(CCircle), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, (bool)o.IsKindOf(c.cls)) << c.cls->m_lpszClassName;
    EXPECT_FALSE(o.IsSerializable());
    EXPECT_FALSE(RUNTIME_CLASS(CShape)->IsDerivedFrom(RUNTIME_CLASS(CTile)));
}

TEST(RuntimeClass, CreateObjectOnlyForCreatableClasses)
{
    CObject* p = RUNTIME_CLASS(CCircle)->CreateObject();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(RUNTIME_CLASS(CCircle), p->GetRuntimeClass());
    EXPECT_EQ(7, static_cast<CCircle*>(p)->m_radius);
    // Deleting through CObject works because its destructor is virtual.
    delete p;
    p = CSquare::CreateObject();
    ASSERT_NE(nullptr, p);
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CSquare)));
    delete p;
    // CShape is only DYNAMIC, so its record has no way to create an object.
    EXPECT_EQ(nullptr, RUNTIME_CLASS(CShape)->CreateObject());
}

TEST(RuntimeClass, LookupByName)
{
    EXPECT_EQ(RUNTIME_CLASS(CSquare), CRuntimeClass::FromName("CSquare"));
    EXPECT_EQ(RUNTIME_CLASS(CCircle), CRuntimeClass::FromName("CCircle"));
    EXPECT_EQ(RUNTIME_CLASS(CObject), CRuntimeClass::FromName("CObject"));
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("CNoSuchClass"));
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("csquare"));
    EXPECT_EQ(nullptr, CRuntimeClass::FromName(NULL));
}

} // namespace
