#include "InformationFields.h"

#include "resource.h"

namespace {

const InformationField kCustomer[] = {
    {IDC_CUST_COMPANY, "Company", 0, "?", "Please enter company's name.", false},
    {IDC_CUST_INDUSTRY, "Industry", 0, "Aerospace", nullptr, true},
    {IDC_CUST_ADDRESS1, "Address1", 128, "?", "Please enter company's address.", false},
    {IDC_CUST_ADDRESS2, "Address2", 128, nullptr, nullptr, false},
    {IDC_CUST_CITYSTATEZIP, "CityStateZip", 128, "?", "Please enter company's city, state, and zip code.", false},
    {IDC_CUST_COUNTRY, "Country", 128, "?", "Please enter the company's country.", false},
    {IDC_CUST_CONTACT, "Contact", 0, "?", "Please enter contact's name.", false},
    {IDC_CUST_TELEPHONE, "Telephone", 0, "?", "Please enter contact's telephone number.", false},
    {IDC_CUST_EMAIL, "Email", 0, "?", "Please enter contact's email address.", false},
};

const InformationField kQel[] = {
    {IDC_QEL_NAME, "Name", 0, "?", "Please enter sales rep's name.", false},
    {IDC_QEL_ADDRESS1, "Address1", 128, nullptr, nullptr, false},
    {IDC_QEL_ADDRESS2, "Address2", 128, nullptr, nullptr, false},
    {IDC_QEL_CITYSTATEZIP, "CityStateZip", 128, "?", "Please enter sales rep's city, state, and zip code.", false},
    {IDC_QEL_COUNTRY, "Country", 128, "?", "Please enter sales rep's country.", false},
    {IDC_QEL_TELEPHONE, "Telephone", 0, "?", "Please enter sales rep's telephone number.", false},
    {IDC_QEL_EMAIL, "Email", 0, "?", "Please enter sales rep's email address.", false},
    {IDC_QEL_REASON, "Reason", 0, "?", "Please enter reason for analysis.", false},
    {IDC_QEL_SIZING, "Sizing", 0, nullptr, nullptr, false},
};

} // namespace

const InformationFieldTable kCustomerFields = {"Customer", kCustomer, sizeof(kCustomer) / sizeof(kCustomer[0])};
const InformationFieldTable kQelFields = {"Qel", kQel, sizeof(kQel) / sizeof(kQel[0])};

const LPCTSTR kIndustries[] = {
    "Aerospace", "Automotive", "Banking", "Chemical", "Construction", "Consumer Products", "Defense",
    "Distribution", "Electrical", "Engineering", "Fabrication & Assembly", "Finance", "Forest",
    "Government", "Healthcare", "High Technology", "Higher Education", "Insurance", "Manufacturing",
    "Media", "Metals", "Mining", "Petroleum (Oil & Gas)", "Pharmaceutical", "Process", "Public Sector",
    "Publishing", "Retail", "Rubber", "Telecommunications", "Textiles", "Transportation", "Travel",
    "Utilities",
};
const int kIndustryCount = sizeof(kIndustries) / sizeof(kIndustries[0]);

bool IsInformationMissing(const CString& value)
{
    return value.IsEmpty() || value == "?";
}

int FirstMissingInformation(const InformationFieldTable& table, const CString* values)
{
    for (int i = 0; i < table.count; ++i) {
        if (table.fields[i].missing && IsInformationMissing(values[i])) return i;
    }
    return -1;
}
