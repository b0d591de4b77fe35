/*
 * Puts one widget of each listed class on the screen and looks it up by class name in two ways:
 * through the dumped tree, searched by dumpHasClass, and through a parsed node query. Both must
 * know the widget by its own class, and the query must return that very node.
 */
#include <functional>
#include <string>

#include "EventSpriteTestSupport.h"
#include "runtime/SceneQuery.h"
#include "runtime/TreeDump.h"
#include "widgets/AccelSprite.h"
#include "widgets/Button.h"
#include "widgets/FillMaterialModel.h"
#include "widgets/MoveSprite.h"
#include "widgets/MultiSprite.h"
#include "widgets/ScaleButton.h"
#include "widgets/ShadeSprite.h"
#include "widgets/TranslantEventBtn.h"
#include "widgets/TranslatnMoveSprite.h"

using namespace engine;
using widgetstest::WidgetTest;

namespace {

// Whether some node of the dumped tree carries that class name.
bool dumpHasClass(const nlohmann::json& node, const std::string& name) {
    // A node without a class or children gets the default, so the search neither throws nor goes
    // deeper at a leaf.
    if (node.value("class", "") == name) return true;
    for (const auto& child : node.value("children", nlohmann::json::array()))
        if (dumpHasClass(child, name)) return true;
    return false;
}

}  // namespace

// Scripts find the widgets on a screen by class: the tree dump and the node query both see
// each widget under its own name.
TEST_F(WidgetTest, TheTreeDumpAndTheScriptQueryNameEveryWidgetByItsClass) {
    // The factories below capture this by reference, so it has to outlive the loop that calls
    // them.
    RefPtr<Texture2D> texture = widgetstest::opaquePicture();
    struct Widget {
        const char* name;
        // A factory instead of a finished widget: each one is made in its own round, just before
        // it is needed.
        std::function<Node*()> make;
    };
    const Widget widgets[] = {
        {"EventSprite", [&] { return EventSprite::createWithTex(texture); }},
        {"Button", [&] { return Button::createWithTex(texture); }},
        {"ScaleButton", [&] { return ScaleButton::createWithTex(texture); }},
        {"TranslantEventBtn", [&] { return TranslantEventBtn::createWithTex(texture); }},
        {"MoveSprite", [] { return MoveSprite::create("image_ld/bowl0.png"); }},
        {"AccelSprite", [] { return AccelSprite::create("image_ld/milk0.png"); }},
        {"TranslatnMoveSprite", [&] { return TranslatnMoveSprite::createWithTex(texture); }},
        {"ShadeSprite",
         [] {
             return ShadeSprite::create("image_ld/blender/blender_milk.png", "image_ld/blender/blender_mask.png", {},
                                        {}, kShadeActionUp);
         }},
        {"ShadeMaskSprite",
         [] { return ShadeMaskSprite::create("image_ld/blender/blender_milk.png", "image_ld/blender/blender_mask.png"); }},
        {"FillMaterialModel", [] { return FillMaterialModel::create("image_ld/decorate/cookie/dec0.png"); }},
        {"MultiSprite", [&] { return MultiSprite::createWithTex(texture); }},
    };
    for (const Widget& w : widgets) {
        Node* widget = w.make();
        ASSERT_NE(widget, nullptr) << w.name;
        widget->setPosition(320, 480);
        screen->addChild(widget);
        EXPECT_TRUE(dumpHasClass(host::dumpTree(scene), w.name)) << w.name;
        std::string error;
        auto query = host::NodeQuery::parse({std::string("class=") + w.name}, error);
        // Stops here on a bad query, because the next line dereferences it.
        ASSERT_TRUE(query) << error;
        EXPECT_EQ(host::findFrontMost(scene, *query), widget) << w.name;
        // Only one widget stands on the screen at a time, so an earlier one can't answer the next
        // query.
        widget->removeFromParent();
    }
}
