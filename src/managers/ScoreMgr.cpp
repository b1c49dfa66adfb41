/*
 * Copies the saved best score into memory, where BestScore() reads 0 until Init has run.
 */
#include "managers/ScoreMgr.h"

#include "save/LocalSave.h"
#include "save/SaveKeys.h"

void ScoreMgr::Init() { m_BestScore = LocalSave::GetInt(SaveKeys::BestScore, 0); }
