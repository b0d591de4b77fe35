#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {
class Node;
class Texture2D;
}  // namespace engine

namespace fuzz {

// The engine as the entries need it: log lines kept off the terminal. Safe to call every time.
void quietEngine();
// The input as text.
std::string asText(const uint8_t* data, size_t size);
// A folder of this process's own for loaders that read from a file: <temp>/frothy-fuzz-<pid>.
const std::string& scratchFolder();
// Writes the input to a file of the scratch folder; its full path.
std::string writeScratch(const std::string& name, const uint8_t* data, size_t size);
// Draws the node into a small picture, the way a frame draws a screen.
void drawOnce(engine::Node* node);
// A 4 × 4 opaque picture for emitters whose file names none that exists.
engine::Texture2D* smallTexture();
// Frees what the entry autoreleased, as the end of a frame does.
void endFrame();

}  // namespace fuzz
