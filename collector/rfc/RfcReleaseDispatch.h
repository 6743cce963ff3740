// Which request class serves a function module for a partner release: the dispatch table of the
// facade, described once as data.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct RfcReleaseRule {
    enum Kind { Any, Range, Pair };
    Kind kind;
    const char* first;  // Range: lower bound; Pair: one text
    const char* second; // Range: upper bound; Pair: the other text
    const char* request_class;
};

struct RfcModuleDispatch {
    const char* module;
    std::vector<RfcReleaseRule> rules; // lowest release first
};

class RfcReleaseDispatch {
public:
    // The table of every module the facade reaches, in slot order.
    static const std::vector<RfcModuleDispatch>& Modules();
    static const RfcModuleDispatch* Find(const std::string& module);
    // Index of the first rule that admits the release (byte-string compare, bounds included), or
    // -1 when none does: the call then does nothing.
    static int Select(const RfcModuleDispatch& module, const std::string& release);
    // The release check: "30D" to "46D", both included.
    static bool Supported(const std::string& release);
};
