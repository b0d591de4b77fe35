#pragma once

namespace engine::ui {

// The font of texts and button titles that name none.
inline constexpr const char* kDefaultFont = "guiRes/studio_fonts/Helvetica_Rounded_LT_Black.ttf";

}  // namespace engine::ui
