#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Sound.h"

namespace assetgen {

// A fill is one colour or a vertical gradient from the top colour to the bottom one.
struct Fill {
    Rgba top, bottom;
    bool gradient = false;
};

struct Shape {
    enum class Kind { Rect, Ellipse, Polygon, Line };
    Kind kind = Kind::Rect;
    double x = 0, y = 0, w = 0, h = 0;  // rect and ellipse, picture coordinates (y up)
    double radius = 0;                   // rounded corners of a rect
    std::vector<Point> points;           // polygon and line, picture coordinates (y up)
    bool closed = false;                 // a line joined back to its start
    std::optional<Fill> fill;
    std::optional<Rgba> outline;         // the stroke colour of a line
    double width = 0;                    // outline or line width
    double dashOn = 0, dashOff = 0;
    bool clear = false;                  // cut the shape out instead of painting it
};

struct Label {
    std::string text;
    std::optional<Shape> rect;    // rect only; default: the bounds of what is drawn
    std::optional<Rgba> colour;   // default: white or near-black, whichever reads better
    double size = 0;              // pixels; 0 = as large as fits
};

struct Picture {
    std::string path;
    int width = 0, height = 0;
    std::optional<Fill> background;
    std::vector<Shape> shapes;
    Label label;
};

struct Copy {
    std::string from;  // absolute path on the build machine
    std::string to;    // path in the pack
};

struct Manifest {
    std::string labelFont;
    std::vector<Copy> copies;
    std::vector<Sound> sounds;
    std::vector<Picture> pictures;
};

struct ManifestError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads and checks the manifest together with the files of its manifest.d/ folder;
// throws ManifestError naming the entry and what is wrong.
Manifest loadManifest(const std::string& file);
// The manifest.d/*.json files that belong to the manifest, in the order they are read.
std::vector<std::string> manifestParts(const std::string& file);
Manifest parseManifest(const std::string& json);

}  // namespace assetgen
