// Compares what a facade holds after a call with what sapsim says it received and served
// (controls "received" and "served"): every exporting parameter as it went out and the tables
// passed, every kept importing field and structure element of the request class in use, and
// every line of every table the facade offers accessors for, read through those accessors.
#pragma once

#include "CBaseRfc.h"
#include "SapSimProcess.h"

#include <map>
#include <string>

class FmServedCheck {
public:
    FmServedCheck(qeltest::SapSimProcess& sim, CBaseRfc& rfc, std::string instance, bool print);

    // After a call of module (as the dispatch names it: "SAPTUNE_GET_SUMMARY_STATISTIC/x" for the
    // extended facade's classes) on the facade; returns the number of differences found.
    int Check(const std::string& module, void* params);
    int Differences() const { return differences_; }
    // Fields compared so far, to show that a check was not empty.
    unsigned Compared() const { return compared_; }

    // served text against the facade's text, by the field's RFC type.
    static bool Same(unsigned type, unsigned length, unsigned decimals, const std::string& served,
                     const std::string& read);

private:
    bool Served(const std::string& module, std::map<std::string, std::string>& values, const char* command);
    void Compare(const std::string& what, unsigned type, unsigned length, unsigned decimals,
                 const std::map<std::string, std::string>& served, const std::string& key, const CString& read);

    qeltest::SapSimProcess& sim_;
    CBaseRfc& rfc_;
    std::string instance_;
    bool print_;
    int differences_ = 0;
    unsigned compared_ = 0;
};
