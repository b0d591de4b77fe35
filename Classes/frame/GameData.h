#pragma once

#include <vector>

#include "base/Ref.h"

namespace engine {
class Sprite;
}

// What the character screen keeps between its screens: the order of the characters (element 0
// is the one in focus), the character whose face photo is being fitted, and the photo handed
// to the fitting. Process-wide, never saved.
class GameData {
public:
    // Character numbers 1 to 3; empty until the home screen is left.
    static std::vector<int> curentPeopleIndex;
    // The character whose face photo is being fitted.
    static int ajustPeopleIndex;
    // The photo handed to the face fitting (element 0), each held with one reference.
    static std::vector<engine::RefPtr<engine::Sprite>> adjustSprite;

    // Stores a copy of the order.
    static void setPeopleIndex(const std::vector<int>& order);
    // A copy of the stored order.
    static std::vector<int> getPeopleIndex();
};
