#pragma once
// A row of "units": the money suffix for one power of a thousand (the row
// with UnitsID k - 1 for 1000^k).

#include <map>
#include <string>

#include "refdata/RefBase.h"

class RefUnits : public RefBase {
public:
    static std::map<int, RefUnits> cacheMap;

    int UnitsID = 0;
    std::string Part;

    std::string GetFirstKeyName() const override { return "UnitsID"; }
    void LoadByLine(const TableRow& _value, int _line) override;
    // None, logged, for a key with no row.
    static const RefUnits* GetRef(int id);
};
