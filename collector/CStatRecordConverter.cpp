/*
 * Builds statistics records from raw result lines without making a row object first. The
 * constructor finds the place of each wanted field in the line once, and Convert then runs through
 * that list for every line, so a converter fits only lines of the layout it was built from.
 */
#include "CStatRecordConverter.h"

#include <cstring>

#include "CaptureFields.h"
#include "RfcFieldCodec.h"
#include "SampleRecords.h"

using qel::capture::NamedField;
namespace map = qel::capture::StatRecMap;

namespace {

RfcLineField Find(const std::vector<RfcLineField>& line, const char* name)
{
    for (const RfcLineField& f : line)
        if (std::strcmp(f.name, name) == 0)
            return f;
    // The null name is the mark by which Convert knows that the layout lacks the field.
    return RfcLineField{nullptr, 0, 0, 0, 0};
}

bool IsByteValue(const char* name)
{
    return std::strcmp(name, "WPID") == 0 || std::strcmp(name, "TASKTYPE") == 0;
}

}  // namespace

CStatRecordConverter::CStatRecordConverter(const std::vector<RfcLineField>& line)
{
    for (const NamedField& f : map::texts)
        m_sources.push_back({f.field, Find(line, f.name), false, false});
    for (const NamedField& f : map::numbers)
        m_sources.push_back({f.field, Find(line, f.name), true, IsByteValue(f.name)});
}

void CStatRecordConverter::Convert(const unsigned char* line, CRecordBuffer& record) const
{
    char buffer[RfcFieldCodec::kFloatText];
    char number[RfcFieldCodec::kFloatText + 1];
    for (const Source& s : m_sources) {
        if (s.from.name == nullptr) {
            if (s.number)
                record.SetNumber(s.field, "-1");
            else
                record.SetText(s.field, "");
            continue;
        }
        const char* text;
        std::size_t n = RfcFieldCodec::FieldText(s.from.type, line + s.from.offset, s.from.length,
                                                 s.from.decimals, buffer, &text);
        if (!s.number) {
            record.SetText(s.field, text, n);
            continue;
        }
        // A hex field is converted to decimal text first; if that fails, the plain text is copied
        // as for other numbers, cut to kFloatText so that the terminator still fits.
        if (!(s.hex && HexTextToDecimal(text, n, number))) {
            if (n > RfcFieldCodec::kFloatText)
                n = RfcFieldCodec::kFloatText;
            std::memcpy(number, text, n);
            number[n] = '\0';
        }
        record.SetNumber(s.field, number);
    }
}
