/*
 * Holds the tables that drive the wizard pages, and the check for fields left unfilled. A page
 * loads, exchanges and stores its values by walking its table, so a row's position is also its
 * index in the page's values. Defaults and warnings work together: a "?" put in for an empty
 * profile entry is what the check later reports.
 */
#include "InformationFields.h"

#include "reduction/SessionRecords.h"
#include "resource.h"

namespace {

namespace cust = qel::reduction::tagCUSTOMER_CTL;
namespace rep = qel::reduction::tagSALESREP_CTL;

// A text field takes what its control file field holds, so nothing typed is cut at Stop.
constexpr int Width(const qel::reduction::Field& f) { return static_cast<int>(f.width); }

// Row order is the order of the warnings: with Company and Country both "?", index 0 is reported
// first. Industry needs no warning, because its default is an entry of the list; Address2 may stay
// empty. The last true in the Email row sets address, which the other rows leave false.
const InformationField kCustomer[] = {
    {IDC_CUST_COMPANY, "Company", Width(cust::company), "?", "Please enter company's name.", false},
    {IDC_CUST_INDUSTRY, "Industry", 0, "Aerospace", nullptr, true},
    {IDC_CUST_ADDRESS1, "Address1", Width(cust::address1), "?", "Please enter company's address.", false},
    {IDC_CUST_ADDRESS2, "Address2", Width(cust::address2), nullptr, nullptr, false},
    {IDC_CUST_CITYSTATEZIP, "CityStateZip", Width(cust::cityStateZip), "?", "Please enter company's city, state, and zip code.", false},
    {IDC_CUST_COUNTRY, "Country", Width(cust::country), "?", "Please enter the company's country.", false},
    {IDC_CUST_CONTACT, "Contact", Width(cust::contact), "?", "Please enter contact's name.", false},
    {IDC_CUST_TELEPHONE, "Telephone", Width(cust::telephone), "?", "Please enter contact's telephone number.", false},
    {IDC_CUST_EMAIL, "Email", Width(cust::email), "?", "Please enter contact's email address.", false, true},
};

// Here Address1 is optional too, so after a filled Name an unset CityStateZip is reported as index
// 3.
const InformationField kQel[] = {
    {IDC_QEL_NAME, "Name", Width(rep::name), "?", "Please enter sales rep's name.", false},
    {IDC_QEL_ADDRESS1, "Address1", Width(rep::address1), nullptr, nullptr, false},
    {IDC_QEL_ADDRESS2, "Address2", Width(rep::address2), nullptr, nullptr, false},
    {IDC_QEL_CITYSTATEZIP, "CityStateZip", Width(rep::cityStateZip), "?", "Please enter sales rep's city, state, and zip code.", false},
    {IDC_QEL_COUNTRY, "Country", Width(rep::country), "?", "Please enter sales rep's country.", false},
    {IDC_QEL_TELEPHONE, "Telephone", Width(rep::telephone), "?", "Please enter sales rep's telephone number.", false},
    {IDC_QEL_EMAIL, "Email", Width(rep::email), "?", "Please enter sales rep's email address.", false, true},
    {IDC_QEL_REASON, "Reason", Width(rep::reason), "?", "Please enter reason for analysis.", false},
    {IDC_QEL_SIZING, "Sizing", Width(rep::sizing), nullptr, nullptr, false},
};

} // namespace

// The count follows the array, so a new row needs no second edit here.
const InformationFieldTable kCustomerFields = {"Customer", kCustomer, sizeof(kCustomer) / sizeof(kCustomer[0])};
const InformationFieldTable kQelFields = {"Qel", kQel, sizeof(kQel) / sizeof(kQel[0])};

// The chosen text itself goes into the profile, so rewording an entry leaves stored values without
// a match.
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

// values must hold table.count entries in row order. Since 0 is a valid index, callers test for >=
// 0.
int FirstMissingInformation(const InformationFieldTable& table, const CString* values)
{
    for (int i = 0; i < table.count; ++i) {
        if (table.fields[i].missing && IsInformationMissing(values[i])) return i;
    }
    return -1;
}
