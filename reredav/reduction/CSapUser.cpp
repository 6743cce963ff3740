#include "CSapUser.h"

namespace qel::reduction {

IMPLEMENT_DYNCREATE(CSapUser, CObject)

}  // namespace qel::reduction
