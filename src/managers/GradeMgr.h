#pragma once
// The framework's player grade and experience. The game never sets either;
// startup only loads the grade.

#include "core/Singleton.h"

class GradeMgr : public Singleton<GradeMgr> {
public:
    int Grade() const { return m_Grade; }
    // Saves the grade and sends GradeChange with [grade difference, new grade].
    void set_Grade(int value);
    int Exp() const { return m_Exp; }
    int NeedExp() const { return 100 * m_Grade + 100; }  // experience to the next grade

    void Init();  // grade from the store (1 on a first start), experience 0
    // Sends ExpChange with [experience added, current experience, experience to next grade].
    void AddExp(int exp);

private:
    int m_Grade = 1;
    int m_Exp = 0;
};
