/*
 * Keeps the grade in the local store but the experience only in memory, and sends a message when a
 * setter changes either.
 */
#include "managers/GradeMgr.h"

#include "core/Send.h"
#include "save/LocalSave.h"
#include "save/SaveKeys.h"

void GradeMgr::Init() {
    m_Grade = LocalSave::GetInt(SaveKeys::Grade, 1);
    m_Exp = 0;
}

void GradeMgr::set_Grade(int value) {
    // Taken before m_Grade is overwritten: going from 3 to 5 sends {2, 5}.
    const int difference = value - m_Grade;
    m_Grade = value;
    LocalSave::SetInt(SaveKeys::Grade, m_Grade);
    Send::SendMsg(SendType::GradeChange, {difference, m_Grade});
}

void GradeMgr::AddExp(int exp) {
    m_Exp += exp;
    Send::SendMsg(SendType::ExpChange, {exp, m_Exp, NeedExp()});
}
