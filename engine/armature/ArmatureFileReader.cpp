/*
 * Turns skeleton JSON into an ArmatureData, checking each value as it is read. The document's own
 * values come first, then the bones, then the movements; the half-filled result is handed down so
 * that names can be looked up among what was read before. The small helpers check type and range
 * and throw a Problem through fail, which unwinds the whole read. readArmatureFile catches it and
 * returns nullptr with the text, so a partly read armature never gets out.
 */
#include "armature/ArmatureFileReader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string_view>

#include "data/JsonText.h"

namespace engine {

namespace {

using nlohmann::json;

// The first problem found; caught at the top so that nothing leaves the reader.
struct Problem {
    std::string text;
};

// Puts the place before the problem, as in: bone "arm": "x" is not a number. An empty `where`
// means the document itself, and the text then stands alone.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw Problem{where.empty() ? what : where + ": " + what};
}

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Returns a pointer into the document, valid only while the document lives. A key holding JSON
// null counts as present, so the optional readers report its type instead of using their fallback.
const json* member(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const json& required(const json& object, const char* key, const std::string& where) {
    const json* value = member(object, key);
    if (!value) fail(where, "missing " + inQuotes(key));
    return *value;
}

// The most frames per second a file may ask for; the pack's skeletons run at 24.
constexpr float kMaxFrameRate = 1000;

float number(const json& value, const char* key, const std::string& where) {
    if (!value.is_number()) fail(where, inQuotes(key) + " is not a number");
    // Bones, frames and rates are floats: a larger number would become infinite.
    double v = value.get<double>();
    // Compared as a double, before narrowing: 1e39 is a valid double but beyond the largest float,
    // about 3.4e38. The negated test refuses NaN too.
    if (!(std::fabs(v) <= std::numeric_limits<float>::max())) fail(where, inQuotes(key) + " is out of range");
    return static_cast<float>(v);
}

float optionalNumber(const json& object, const char* key, float fallback, const std::string& where) {
    const json* value = member(object, key);
    return value ? number(*value, key, where) : fallback;
}

// A number written as 1.0 is stored as floating point and refused, even though its value is whole.
int integer(const json& value, const char* key, const std::string& where) {
    if (!value.is_number_integer()) fail(where, inQuotes(key) + " is not an integer");
    // Unsigned values are compared as unsigned, since reading them as signed could wrap:
    // 18446744073709551615 would look like -1 and pass. With a 32-bit int, 2147483647 is accepted
    // and 2147483648 is not.
    if (value.is_number_unsigned() ? value.get<unsigned long long>() > unsigned(std::numeric_limits<int>::max())
                                   : value.get<long long>() < std::numeric_limits<int>::min() ||
                                         value.get<long long>() > std::numeric_limits<int>::max()) {
        fail(where, inQuotes(key) + " is out of range");
    }
    return value.get<int>();
}

int optionalInteger(const json& object, const char* key, int fallback, const std::string& where) {
    const json* value = member(object, key);
    return value ? integer(*value, key, where) : fallback;
}

std::string string(const json& value, const char* key, const std::string& where) {
    if (!value.is_string()) fail(where, inQuotes(key) + " is not a string");
    return value.get<std::string>();
}

const json& array(const json& value, const char* key, const std::string& where) {
    if (!value.is_array()) fail(where, inQuotes(key) + " is not an array");
    return value;
}

// With 3 pictures, -1 to 2 pass; with an empty list only -1 does. Bone::showDisplay relies on
// this, as it indexes its list without a check of its own.
void checkDisplayIndex(int index, size_t displays, const char* key, const std::string& where) {
    if (index < -1 || index >= static_cast<int>(displays)) {
        fail(where, inQuotes(key) + " " + std::to_string(index) + " is outside the display list (" +
                        std::to_string(displays) + " pictures)");
    }
}

// `armature` holds only the bones before this one. Looking the parent up there rules out cycles
// and a bone that is its own parent, and ensures that parents come first in the list.
BoneData readBone(const json& bone, size_t index, const ArmatureData& armature) {
    // Errors give the position, such as bones[2], until the name has been read, and the name after
    // that.
    std::string where = "bones[" + std::to_string(index) + "]";
    if (!bone.is_object()) fail(where, "not an object");
    BoneData data;
    data.name = string(required(bone, "name", where), "name", where);
    if (data.name.empty()) fail(where, "empty \"name\"");
    where = "bone " + inQuotes(data.name);
    if (armature.boneIndex(data.name) >= 0) fail(where, "the name is used twice");

    // A missing parent and an empty string both leave the index at -1, a top-level bone.
    std::string parent = member(bone, "parent") ? string(bone["parent"], "parent", where) : "";
    if (!parent.empty()) {
        data.parent = armature.boneIndex(parent);
        if (data.parent < 0) fail(where, "parent " + inQuotes(parent) + " is not an earlier bone");
    }
    data.rest.x = optionalNumber(bone, "x", 0, where);
    data.rest.y = optionalNumber(bone, "y", 0, where);
    data.rest.rotation = optionalNumber(bone, "rotation", 0, where);
    data.rest.scaleX = optionalNumber(bone, "scaleX", 1, where);
    data.rest.scaleY = optionalNumber(bone, "scaleY", 1, where);
    data.z = optionalInteger(bone, "z", 0, where);
    if (const json* displays = member(bone, "displays")) {
        for (const json& picture : array(*displays, "displays", where)) {
            data.displays.push_back(string(picture, "displays", where));
        }
    }
    // Without the key, a bone that has pictures shows the first one at rest, and a bone without
    // any shows nothing.
    data.displayIndex = optionalInteger(bone, "displayIndex", data.displays.empty() ? -1 : 0, where);
    checkDisplayIndex(data.displayIndex, data.displays.size(), "displayIndex", where);
    return data;
}

// Reads one bone's keyframes in one movement. An empty array is accepted and gives an empty track,
// which means the rest pose.
std::vector<KeyFrame> readTrack(const json& frames, const BoneData& bone, float duration,
                                const std::string& movementWhere) {
    std::string trackWhere = movementWhere + ": bone " + inQuotes(bone.name);
    std::vector<KeyFrame> track;
    for (const json& key : array(frames, "keyframes", trackWhere)) {
        // Every key read so far was appended, so the track's size is the position of the current
        // key.
        std::string where = trackWhere + " keyframe " + std::to_string(track.size());
        if (!key.is_object()) fail(where, "not an object");
        KeyFrame frame;
        frame.frame = number(required(key, "frame", where), "frame", where);
        // Both ends are allowed: with a duration of 10, a key at 10 passes and one at 10.5 fails.
        if (frame.frame < 0 || frame.frame > duration) fail(where, "\"frame\" is outside 0 to the duration");
        // Equal frames are accepted, so 0, 5, 5 passes, while 0, 5, 4 fails at keyframe 2. Code
        // that interpolates between neighbours must therefore expect a gap of zero.
        if (!track.empty() && frame.frame < track.back().frame) fail(where, "keyframes are out of order");
        frame.offset.x = optionalNumber(key, "x", 0, where);
        frame.offset.y = optionalNumber(key, "y", 0, where);
        frame.offset.rotation = optionalNumber(key, "rotation", 0, where);
        frame.offset.scaleX = optionalNumber(key, "scaleX", 1, where);
        frame.offset.scaleY = optionalNumber(key, "scaleY", 1, where);
        if (const json* display = member(key, "display")) {
            frame.display = integer(*display, "display", where);
            // Set apart from the index because -1 is a real choice: it switches the picture off,
            // while a key without "display" leaves the shown one as it is.
            frame.hasDisplay = true;
            checkDisplayIndex(frame.display, bone.displays.size(), "display", where);
        }
        track.push_back(frame);
    }
    return track;
}

// Needs the complete bone list in `armature`, both to size the tracks and to resolve the names
// under "bones".
MovementData readMovement(const json& movement, size_t index, const ArmatureData& armature) {
    std::string where = "movements[" + std::to_string(index) + "]";
    if (!movement.is_object()) fail(where, "not an object");
    MovementData data;
    data.name = string(required(movement, "name", where), "name", where);
    where = "movement " + inQuotes(data.name);
    if (armature.findMovement(data.name)) fail(where, "the name is used twice");
    data.duration = number(required(movement, "duration", where), "duration", where);
    if (!(data.duration > 0)) fail(where, "\"duration\" must be above 0");
    if (const json* loop = member(movement, "loop")) {
        if (!loop->is_boolean()) fail(where, "\"loop\" is not a bool");
        data.loop = loop->get<bool>();
    }
    // One track per bone from the start, so bones the movement doesn't mention keep an empty track
    // and the indices match those of the bones.
    data.tracks.resize(armature.bones.size());
    if (const json* bones = member(movement, "bones")) {
        if (!bones->is_object()) fail(where, "\"bones\" is not an object");
        for (const auto& [boneName, frames] : bones->items()) {
            int bone = armature.boneIndex(boneName);
            if (bone < 0) fail(where, "keyframes for unknown bone " + inQuotes(boneName));
            data.tracks[static_cast<size_t>(bone)] =
                readTrack(frames, armature.bones[static_cast<size_t>(bone)], data.duration, where);
        }
    }
    return data;
}

std::shared_ptr<ArmatureData> readDocument(const json& doc) {
    if (!doc.is_object()) fail("", "the file is not a JSON object");
    // Checked before the other keys, so a file with another version is reported as such and not by
    // the first key it lacks.
    if (integer(required(doc, "version", ""), "version", "") != 1) fail("", "unsupported \"version\"");
    auto data = std::make_shared<ArmatureData>();
    data->name = string(required(doc, "armature", ""), "armature", "");
    if (data->name.empty()) fail("", "empty \"armature\"");
    data->frameRate = number(required(doc, "frameRate", ""), "frameRate", "");
    // 1000 itself is allowed; 0 and negative rates are refused.
    if (!(data->frameRate > 0) || data->frameRate > kMaxFrameRate)
        fail("", "\"frameRate\" must be above 0 and at most " + std::to_string(int(kMaxFrameRate)));
    data->blendFrames = optionalNumber(doc, "blendFrames", 0, "");
    if (data->blendFrames < 0) fail("", "\"blendFrames\" is negative");
    const json& bones = array(required(doc, "bones", ""), "bones", "");
    // Each bone is read in full before it is appended, so readBone sees exactly the i bones before
    // it. The movements below depend on this loop having finished.
    for (size_t i = 0; i < bones.size(); ++i) data->bones.push_back(readBone(bones[i], i, *data));
    const json& movements = array(required(doc, "movements", ""), "movements", "");
    for (size_t i = 0; i < movements.size(); ++i) data->movements.push_back(readMovement(movements[i], i, *data));
    return data;
}

}  // namespace

std::shared_ptr<ArmatureData> readArmatureFile(const std::string& text, std::string& error) {
    json doc;
    if (JsonFault fault = parseJsonText(text, doc, error); fault != JsonFault::None) {
        // Only syntax faults get the prefix; for other faults the parser's message is passed on
        // unchanged.
        if (fault == JsonFault::Syntax) error = "malformed JSON: " + error;
        return nullptr;
    }
    try {
        return readDocument(doc);
    } catch (const Problem& problem) {
        error = problem.text;
    } catch (const json::exception& e) {
        // Numbers too large for their type and the like.
        error = e.what();
    }
    // Reached after either catch, with `error` already filled in.
    return nullptr;
}

}  // namespace engine
