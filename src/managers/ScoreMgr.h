#pragma once
// The framework's best score. The game keeps no score; startup only loads it.

#include "core/Singleton.h"

class ScoreMgr : public Singleton<ScoreMgr> {
public:
    int BestScore() const { return m_BestScore; }
    void Init();  // best score from the store (0 on a first start)

private:
    int m_BestScore = 0;
};
