#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "data/PlistReader.h"
#include "steps/DecorCategory.h"
#include "steps/DecorationReader.h"
#include "steps/Flavor.h"
#include "steps/Fruit.h"

using namespace engine;

namespace fuzz {

namespace {

ValueMap records(const uint8_t* data, size_t size, const char* file) {
    quietEngine();
    return PlistReader::readMapFromString(asText(data, size), file);
}

}  // namespace

// Every question the making screens ask, for every flavour and for ids out of range.
int loadFlavors(const uint8_t* data, size_t size) {
    Flavor flavors(records(data, size, Flavor::kCatalogueFile));
    (void)flavors.getChoosePath();
    for (int id = -1; id <= Flavor::kFlavorCount; ++id) {
        flavors.setFlavor(id);
        (void)flavors.getAddthing();
        (void)flavors.getIcePath();
        (void)flavors.getParticlePath();
        (void)flavors.getInbowlPath();
        (void)flavors.getSliced();
        (void)flavors.getDistance();
        (void)flavors.getBlendIce();
        (void)flavors.getBlendCrashed();
        (void)flavors.getBlendEnd();
        (void)flavors.getInsmallCup();
    }
    return 0;
}

// What the cutting screen asks for each kind of fruit (and one the file should not have).
int loadFruit(const uint8_t* data, size_t size) {
    Fruit fruit(records(data, size, Fruit::kCatalogueFile));
    for (const std::string& kind : {FruitType::typeStrawberry, FruitType::typebanana, FruitType::typeApple,
                                    std::string("pear")}) {
        (void)fruit.getFruitPath(kind);
        (void)fruit.getOndeskPos(kind);
        (void)fruit.getOnBoardPos(kind);
        (void)fruit.getCutPos(kind);
    }
    return 0;
}

// What the cream and decoration screens ask of every category.
int loadDecorations(const uint8_t* data, size_t size) {
    DecorationReader reader(records(data, size, DecorationReader::kCatalogueFile));
    for (const std::string& key : SingleTon<DecorCategory>::getInstance()->getCategoryNames()) {
        (void)reader.getIconPath(key);
        (void)reader.getDecPaths(key);
        (void)reader.getDecPath(key, 0);
        (void)reader.getDecPath(key, 5);
        (void)reader.getCategoryIcon(key);
        (void)reader.getCategoryIcon_h(key);
        (void)reader.getZorder(key);
        (void)reader.getPosition(key);
    }
    return 0;
}

}  // namespace fuzz
