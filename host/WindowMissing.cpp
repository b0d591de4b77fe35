/*
 * Stands in for playInWindow: prints why and returns 1, starting no session.
 */
#include <iostream>

#include "Window.h"

namespace host {

int playInWindow(SessionOptions, double) {
    std::cerr << "frothymix: this build has no window (SDL2 was not found when it was configured)" << std::endl;
    return 1;
}

}  // namespace host
