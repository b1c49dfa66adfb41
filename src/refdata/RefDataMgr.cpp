/*
 * Fills two row types' static maps from the tables named after them.
 */
#include "refdata/RefDataMgr.h"

#include "refdata/RefShop.h"
#include "refdata/RefUnits.h"

void RefDataMgr::InitBasic() {
    LoadGeneric(RefShop::cacheMap);
    LoadGeneric(RefUnits::cacheMap);
}
