#pragma once

#include <mutex>
#include <string>

namespace engine {

class JavaClass;
class JavaSide;

// The Java side's album adapter: `openAlumn` shows the photo album, and the player's choice
// comes back through the game's album entry point; a cancelled choice reports nothing.
class JavaAlbum {
public:
    static constexpr const char* kClassName = "com/common/alumn/AlumnAdapter";
    static constexpr const char* kResultNative = "Java_com_common_alumn_AlumnAdapter_resultPath";

    explicit JavaAlbum(JavaSide& side);

    JavaClass& javaClass() { return _class; }
    // The picture the player will choose each time the album opens; empty (the default) cancels.
    void setChoice(const std::string& path);
    // Reports a chosen picture on the Java thread at the next delivery.
    void deliverChoice(const std::string& path);

private:
    JavaSide& _side;
    JavaClass& _class;
    mutable std::mutex _mutex;
    std::string _choice;
};

}  // namespace engine
