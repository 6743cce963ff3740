// Declares one request class: a CRfcFunctionModule over its module's interface, with run-time class
// information and dynamic creation under its class name (the facade creates it by that name).
// The x classes derive from their base layout's class and bring an interface of their own.
#pragma once

#include "CRfcFunctionModule.h"

#define FM_REQUEST_CLASS(cls, module) \
    class cls : public CRfcFunctionModule { \
        DECLARE_DYNCREATE(cls) \
    public: \
        cls() : CRfcFunctionModule(module) {} \
    protected: \
        explicit cls(FmModule& m) : CRfcFunctionModule(m) {} \
    }; \
    IMPLEMENT_DYNCREATE(cls, CObject)
#define FM_EXTENDED_CLASS(cls, base, module) \
    class cls : public base { \
        DECLARE_DYNCREATE(cls) \
    public: \
        cls() : base(module) {} \
    }; \
    IMPLEMENT_DYNCREATE(cls, base)
