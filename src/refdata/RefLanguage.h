#pragma once
// A row of "language": a text of the framework's templates by key.

#include <map>
#include <string>

#include "refdata/RefBase.h"

class RefLanguage : public RefBase {
public:
    static std::map<std::string, RefLanguage> cacheMap;

    std::string Key;
    std::string CN;

    std::string GetFirstKeyName() const override { return "Key"; }
    void LoadByLine(const TableRow& _value, int _line) override;
};
