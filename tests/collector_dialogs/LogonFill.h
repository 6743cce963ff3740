// Types a logon into the SAP Logon dialog's fields: any record with the members appServer,
// systemNumber, client, user, password and language.
#pragma once

#include "qeluidriver/uidriver.h"
#include "resource.h"

namespace qel::ui {

template <class Logon>
void FillLogon(const Window& dlg, const Logon& l)
{
    dlg.Control(IDC_APPSERVER).SetText(l.appServer);
    dlg.Control(IDC_SYSTEMNUMBER).SetText(l.systemNumber);
    dlg.Control(IDC_CLIENT).SetText(l.client);
    dlg.Control(IDC_USER).SetText(l.user);
    dlg.Control(IDC_PASSWORD).SetText(l.password);
    dlg.Control(IDC_LANGUAGE).SetText(l.language);
}

}  // namespace qel::ui
