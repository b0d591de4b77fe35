/*
 * Defines the process-wide character state; setPeopleIndex replaces the whole order and does not
 * check the numbers in it.
 */
#include "frame/GameData.h"

#include "scene/Sprite.h"

std::vector<int> GameData::curentPeopleIndex;
int GameData::ajustPeopleIndex = 1;
std::vector<engine::RefPtr<engine::Sprite>> GameData::adjustSprite;

void GameData::setPeopleIndex(const std::vector<int>& order) { curentPeopleIndex = order; }

std::vector<int> GameData::getPeopleIndex() { return curentPeopleIndex; }
