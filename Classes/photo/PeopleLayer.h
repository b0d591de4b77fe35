#pragma once

#include <array>
#include <vector>

#include "frame/ByBaseStep.h"

namespace engine {
class Texture2D;
class Touch;
}  // namespace engine

class ContorlLayer;
class Jd_Model;

// The page of the character screen: the three characters in the photo studio, the camera,
// album and group-share buttons, and Next to the flavour choice. Tapping a character brings it
// to the front (the front character is the first of GameData's character order, and the camera
// and album buttons fit a photo for it); a character's add button fits a photo for that one.
// The page lives in the character screen host (picker → clipping node → host), which cuts the
// camera window out of it and opens the popups.
class PeopleLayer : public ByBaseStep {
public:
    static constexpr int kCameraTag = 49;
    static constexpr int kAlbumTag = 50;
    static constexpr int kShareTag = 51;
    static constexpr const char* kBackground = "image_ld/photo_background.jpg";
    static constexpr const char* kLayoutFile = "guiRes/photo.json";
    static constexpr const char* kBlankFace = "takePhoto/photo/face.png";
    static constexpr int kLayoutZOrder = 100;
    static constexpr int kModelCount = 3;
    static constexpr float kBackScale = 0.6f;
    static constexpr float kUpdateSeconds = 0.7f;

    struct Place {
        float x, y;
        float seconds;  // the run in from the right edge
    };
    // By position in the character order; position 0 is the front character.
    static constexpr Place kPlaces[kModelCount] = {{487.5f, 407, 0.7f}, {112.5f, 659, 1.3f}, {290.5f, 659, 1.1f}};

    static PeopleLayer* create();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    // The camera, album and share buttons, by tag.
    void touchEnd(engine::ui::Widget* widget) override;
    // Queues the flavour choice, then the next sound and the fade.
    void nextClick() override;

    // A tap on a character's body: it swaps places with the front character.
    void touchBoneEnd(Jd_Model* model, engine::Touch* touch);
    // A character's add button: the camera, for that character.
    void addBoneClick(Jd_Model* model);
    // The face fitting has written the face of GameData::ajustPeopleIndex: that character runs
    // in again to where it stands and shows its new face.
    void upDateCurent();

    // The character of that number (1 to 3); nullptr for any other number.
    Jd_Model* getModel(int number) const;
    // GameData's character order; when it does not hold the three characters (the home screen
    // sets it before each visit, a screen opened some other way finds it empty) the order
    // 1, 2, 3 is stored and returned.
    static std::vector<int> currentOrder();

private:
    // The character screen host above the clipping node; nullptr when the page stands elsewhere.
    ContorlLayer* host() const;
    // The picture of the album arrived (engine thread): the photo goes to the fitting popup for
    // the character in front at this moment.
    void albumChosen(engine::Texture2D* texture);
    // The face photo and the delete button when the character has a face file; the blank face
    // and the add button when it has none or it cannot be read.
    void loadFace(Jd_Model* model);

    std::array<Jd_Model*, kModelCount> models{};  // by number - 1; owned by the node tree
};
