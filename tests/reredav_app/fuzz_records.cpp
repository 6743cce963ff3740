// Control records come from disk as the Collector (or anyone) left them: loading them into the
// wizard's texts and the mail must read no byte past a field, and what a page loads must store
// back to the same bytes.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "RunTexts.h"
#include "SessionRecords.h"
#include "WizardFields.h"

using namespace qel::reduction;

namespace {

template <std::size_t N>
std::array<unsigned char, N> Take(const std::uint8_t*& data, std::size_t& size)
{
    std::array<unsigned char, N> rec{};
    const std::size_t n = size < N ? size : N;
    std::memcpy(rec.data(), data, n);
    data += n;
    size -= n;
    return rec;
}

void RoundTrip(const WizardPageFields& page, const unsigned char* rec)
{
    for (int i = 0; i < page.count; ++i) {
        const Field& f = page.fields[i].field;
        const CString text = LoadFieldText(rec, f);
        if (static_cast<std::size_t>(text.GetLength()) > f.width) std::abort();
        std::vector<unsigned char> out(f.offset + f.width, 0xEE);
        StoreFieldText(out.data(), f, text);
        if (LoadFieldText(out.data(), f) != text) std::abort();
        // Up to the first NUL the field is as it was; after it, zeros.
        const std::size_t n = static_cast<std::size_t>(text.GetLength());
        if (std::memcmp(out.data() + f.offset, rec + f.offset, n) != 0) std::abort();
        for (std::size_t k = n; k < f.width; ++k)
            if (out[f.offset + k] != 0) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto customer = Take<tagCUSTOMER_CTL::size>(data, size);
    const auto rep = Take<tagSALESREP_CTL::size>(data, size);
    auto sys = Take<tagSYSTEM_CTL::size>(data, size);
    RoundTrip(kCustomerFields, customer.data());
    RoundTrip(kSalesRepFields, rep.data());
    std::vector<CString> values(static_cast<std::size_t>(kCustomerFields.count));
    LoadPage(kCustomerFields, customer.data(), values.data());
    FirstMissingField(kCustomerFields, values.data());
    // Times far outside the calendar must not break the mail's dates.
    (void)RunTexts::MailSubject(customer.data());
    (void)RunTexts::MailBody(customer.data(), rep.data(), sys.data());
    return 0;
}
