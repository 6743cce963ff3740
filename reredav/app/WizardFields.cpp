#include "WizardFields.h"

#include <cstring>

#include "FieldCodec.h"
#include "reredav_res.h"

using namespace qel::reduction;

namespace {

// Row order decides which missing field is reported first and which slot of the values array a
// field uses. Rows that leave out the last member are not addresses, as it defaults to false.
const WizardField kCustomer[] = {
    {IDC_CUST_COMPANY, tagCUSTOMER_CTL::company, "Please enter company's name."},
    {IDC_CUST_INDUSTRY, tagCUSTOMER_CTL::industry, nullptr},
    {IDC_CUST_ADDRESS1, tagCUSTOMER_CTL::address1, "Please enter company's address."},
    {IDC_CUST_ADDRESS2, tagCUSTOMER_CTL::address2, nullptr},
    {IDC_CUST_CITYSTATEZIP, tagCUSTOMER_CTL::cityStateZip, "Please enter company's city, state, and zip code."},
    {IDC_CUST_COUNTRY, tagCUSTOMER_CTL::country, "Please enter the company's country."},
    {IDC_CUST_CONTACT, tagCUSTOMER_CTL::contact, "Please enter contact's name."},
    {IDC_CUST_TELEPHONE, tagCUSTOMER_CTL::telephone, "Please enter contact's telephone number."},
    {IDC_CUST_EMAIL, tagCUSTOMER_CTL::email, "Please enter contact's email address.", true},
};

const WizardField kSalesRep[] = {
    {IDC_QEL_NAME, tagSALESREP_CTL::name, "Please enter sales rep's name."},
    {IDC_QEL_ADDRESS1, tagSALESREP_CTL::address1, nullptr},
    {IDC_QEL_ADDRESS2, tagSALESREP_CTL::address2, nullptr},
    {IDC_QEL_CITYSTATEZIP, tagSALESREP_CTL::cityStateZip, "Please enter sales rep's city, state, and zip code."},
    {IDC_QEL_COUNTRY, tagSALESREP_CTL::country, "Please enter sales rep's country."},
    {IDC_QEL_TELEPHONE, tagSALESREP_CTL::telephone, "Please enter sales rep's telephone number."},
    {IDC_QEL_EMAIL, tagSALESREP_CTL::email, "Please enter sales rep's email address.", true},
    {IDC_QEL_REASON, tagSALESREP_CTL::reason, "Please enter reason for analysis."},
    {IDC_QEL_SIZING, tagSALESREP_CTL::sizing, nullptr},
};

}  // namespace

// The count follows the table, so a new row needs no change here, but arrays handed to LoadPage
// must have room for it.
const WizardPageFields kCustomerFields = {kCustomer, static_cast<int>(sizeof kCustomer / sizeof kCustomer[0])};
const WizardPageFields kSalesRepFields = {kSalesRep, static_cast<int>(sizeof kSalesRep / sizeof kSalesRep[0])};

const LPCTSTR kIndustries[] = {
    "Aerospace",      "Automotive",        "Banking",       "Chemical",
    "Construction",   "Consumer Products", "Defense",       "Distribution",
    "Electrical",     "Engineering",       "Fabrication & Assembly", "Finance",
    "Forest",         "Government",        "Healthcare",    "High Technology",
    "Higher Education", "Insurance",       "Manufacturing", "Media",
    "Metals",         "Mining",            "Petroleum (Oil & Gas)", "Pharmaceutical",
    "Process",        "Public Sector",     "Publishing",    "Retail",
    "Rubber",         "Telecommunications", "Textiles",     "Transportation",
    "Travel",         "Utilities",
};
const int kIndustryCount = static_cast<int>(sizeof kIndustries / sizeof kIndustries[0]);
const LPCTSTR kMissingMarker = "?";

CString LoadFieldText(const unsigned char* record, const Field& field)
{
    const std::string_view raw = RawText(record, field);
    CString text;
    // Appending one character at a time needs no terminator, which a field filled to its full
    // width does not have.
    for (char c : raw) text += c;
    return text;
}

void StoreFieldText(unsigned char* record, const Field& field, const CString& text)
{
    SetText(record, field, std::string_view((LPCTSTR)text, static_cast<std::size_t>(text.GetLength())));
}

int EntryLimit(const WizardField& field)
{
    // For an address field of width 40 the edit takes 41 characters, so an overlong entry can be
    // seen as such; other fields stop at their width.
    return static_cast<int>(field.field.width) + (field.address ? 1 : 0);
}

CString OfferedSenderAddress(const unsigned char* customer)
{
    // Both wizards refuse an address longer than its field, so one that fills it is whole.
    return LoadFieldText(customer, tagCUSTOMER_CTL::email);
}

bool IsMissingText(const CString& text) { return text.IsEmpty() || text == kMissingMarker; }

void LoadPage(const WizardPageFields& page, const unsigned char* record, CString* values)
{
    for (int i = 0; i < page.count; ++i) {
        const WizardField& f = page.fields[i];
        values[i] = LoadFieldText(record, f.field);
        if (!values[i].IsEmpty()) continue;
        // The marker goes only into required fields. The industry row is optional, so an empty one
        // reaches the second branch and gets the first list entry. That branch compares the page's
        // address, so a copy of kCustomerFields would not get this default.
        if (f.missing != nullptr)
            values[i] = kMissingMarker;
        else if (f.control == IDC_CUST_INDUSTRY && &page == &kCustomerFields)
            values[i] = kIndustries[0];
    }
}

int FirstMissingField(const WizardPageFields& page, const CString* values)
{
    for (int i = 0; i < page.count; ++i)
        if (page.fields[i].missing != nullptr && IsMissingText(values[i])) return i;
    return -1;
}

// Values are written as they stand, so a "?" still in a required field would end up in the record
// as its text.
void StorePage(const WizardPageFields& page, unsigned char* record, const CString* values)
{
    for (int i = 0; i < page.count; ++i) StoreFieldText(record, page.fields[i].field, values[i]);
}

double ShownInstallDate(double recorded) { return recorded == 0.0 ? 32768.0 : recorded; }

double InstallDateToStore(double recorded, const COleDateTime& shown)
{
    // The page edits the day only: the record's time of day stays, and an unchanged day keeps the
    // record to the bit, so passing through the wizard changes nothing. An unknown date (0.0) is
    // compared as the day shown in its place, which left as shown keeps it unknown.
    const COleDateTime old(ShownInstallDate(recorded));
    if (old.GetStatus() == COleDateTime::valid) {
        if (old.GetYear() == shown.GetYear() && old.GetMonth() == shown.GetMonth() && old.GetDay() == shown.GetDay())
            return recorded;
        return COleDateTime(shown.GetYear(), shown.GetMonth(), shown.GetDay(), old.GetHour(), old.GetMinute(),
                            old.GetSecond()).m_dt;
    }
    // Reached when the recorded number is no valid date: there is no time of day to carry over, so
    // the chosen day starts at midnight.
    return COleDateTime(shown.GetYear(), shown.GetMonth(), shown.GetDay(), 0, 0, 0).m_dt;
}

bool IsInstallDateAcceptable(const COleDateTime& date, const COleDateTime& now)
{
    // The status is tested first because the value of an invalid date means nothing. The
    // comparison includes the time of day, so a later hour today is refused, while exactly now is
    // accepted.
    return date.GetStatus() == COleDateTime::valid && date.m_dt <= now.m_dt;
}
