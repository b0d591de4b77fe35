#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "data/PlistReader.h"

using namespace engine;

namespace fuzz {

int loadPropertyList(const uint8_t* data, size_t size) {
    quietEngine();
    Value root = PlistReader::readValueFromString(asText(data, size), "fuzz.plist");
    // Every value converted the ways the readers of the catalogues convert them.
    (void)root.getDescription();
    for (const auto& [key, value] : root.asValueMap()) {
        (void)value.asInt();
        (void)value.asFloat();
        (void)value.asString();
        (void)value.asBool();
    }
    return 0;
}

}  // namespace fuzz
