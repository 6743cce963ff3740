// Declares one request class: a CRfcFunctionModule over its module's interface, with its module's
// table accessors (FmTableAccessors.h: op is the module's call operation, such as ThSapRel), and
// with run-time class information and dynamic creation under its class name (the facade creates
// it by that name). The x classes derive from their base layout's class and bring an interface of
// their own.
#pragma once

#include "CRfcFunctionModule.h"
#include "FmTableAccessors.h"

#define FM_REQUEST_CLASS(cls, op, module) \
    class cls : public C##op##Tables { \
        DECLARE_DYNCREATE(cls) \
    public: \
        cls() : C##op##Tables(module) {} \
    protected: \
        explicit cls(FmModule& m) : C##op##Tables(m) {} \
    }; \
    IMPLEMENT_DYNCREATE(cls, CObject)
#define FM_EXTENDED_CLASS(cls, base, module) \
    class cls : public base { \
        DECLARE_DYNCREATE(cls) \
    public: \
        cls() : base(module) {} \
    }; \
    IMPLEMENT_DYNCREATE(cls, base)
