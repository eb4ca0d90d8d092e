#pragma once

namespace orvane {

// Makes the pictures embedded in the program available under ":/art" and ":/generated". Every
// window that shows one calls it before loading; calls after the first do nothing.
void initBuiltInPictures();

} // namespace orvane
