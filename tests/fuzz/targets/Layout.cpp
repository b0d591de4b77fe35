#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "ui/LayoutReader.h"
#include "ui/Widget.h"

using namespace engine;

namespace fuzz {

// A screen's layout: read, then drawn once.
int loadLayout(const uint8_t* data, size_t size) {
    quietEngine();
    if (ui::Widget* root = ui::LayoutReader::widgetFromJsonString(asText(data, size), "guiRes/fuzz.json"))
        drawOnce(root);
    endFrame();
    return 0;
}

}  // namespace fuzz
