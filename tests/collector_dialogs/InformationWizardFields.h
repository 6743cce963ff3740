// The information wizard's required fields, page by page in the dialog's order: the control, the
// profile key its value is stored under and the warning while it is still missing. The dialog and
// end-to-end tests walk these tables; each keeps only the values it types, in the same order.
#pragma once

#include <cstddef>

#include "resource.h"

namespace qel::ui {

struct RequiredField {
    int control;
    const char* key;      // its value in the program's profile
    const char* missing;  // the warning while the field is still missing
};

inline constexpr RequiredField kCustomerRequired[] = {
    {IDC_CUST_COMPANY, "Company", "Please enter company's name."},
    {IDC_CUST_ADDRESS1, "Address1", "Please enter company's address."},
    {IDC_CUST_CITYSTATEZIP, "CityStateZip", "Please enter company's city, state, and zip code."},
    {IDC_CUST_COUNTRY, "Country", "Please enter the company's country."},
    {IDC_CUST_CONTACT, "Contact", "Please enter contact's name."},
    {IDC_CUST_TELEPHONE, "Telephone", "Please enter contact's telephone number."},
    {IDC_CUST_EMAIL, "Email", "Please enter contact's email address."},
};

inline constexpr RequiredField kQelRequired[] = {
    {IDC_QEL_NAME, "Name", "Please enter sales rep's name."},
    {IDC_QEL_CITYSTATEZIP, "CityStateZip", "Please enter sales rep's city, state, and zip code."},
    {IDC_QEL_COUNTRY, "Country", "Please enter sales rep's country."},
    {IDC_QEL_TELEPHONE, "Telephone", "Please enter sales rep's telephone number."},
    {IDC_QEL_EMAIL, "Email", "Please enter sales rep's email address."},
    {IDC_QEL_REASON, "Reason", "Please enter reason for analysis."},
};

// Calls `check(field, value)` for each field with the value a test gave it; the two tables must
// be of one length.
template <std::size_t N, class Check>
void ForEachField(const RequiredField (&fields)[N], const char* const (&values)[N], Check check)
{
    for (std::size_t i = 0; i < N; ++i) check(fields[i], values[i]);
}

}  // namespace qel::ui
