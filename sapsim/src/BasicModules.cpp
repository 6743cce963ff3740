// Modules every release answers and the logon side needs: RFC_PING and
// RFC_GET_SAP_SYSTEM_PARAMETERS.
#include "sapsim/FunctionRegistry.h"

namespace sapsim {

void RegisterBasicModules(FunctionRegistry& registry) {
    // The handler sets nothing and raises nothing, so the answer carries neither parameters nor
    // tables.
    registry.Add({"RFC_PING", {{"30A", "99Z", {}, {}, {}, {}}}, [](CallContext&) {}});

    // Reply drops a parameter that the interface does not list, so a name set in the handler must
    // stand in this list too.
    registry.Add({"RFC_GET_SAP_SYSTEM_PARAMETERS",
                  {{"30A", "99Z", {}, {"DATE_FORMAT", "DECIMAL_SIGN", "LANGUAGE", "SAP_SYSTEM_RELEASE", "USER_NAME"}, {}, {}}},
                  [](CallContext& c) {
                      c.Set("DATE_FORMAT", "1");   // DD.MM.YYYY
                      c.Set("DECIMAL_SIGN", ",");
                      c.Set("LANGUAGE", c.language);
                      c.Set("SAP_SYSTEM_RELEASE", c.system.release);
                      c.Set("USER_NAME", c.user);
                  }});
}

} // namespace sapsim
