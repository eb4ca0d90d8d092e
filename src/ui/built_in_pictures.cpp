#include "ui/built_in_pictures.h"

#include <QtGlobal>

// Qt's resource initialisers must be called outside any namespace.
static bool initResources()
{
    Q_INIT_RESOURCE(orvane_art);
    Q_INIT_RESOURCE(orvane_generated);
    return true;
}

namespace orvane {

void initBuiltInPictures()
{
    static const bool done = initResources();
    Q_UNUSED(done);
}

} // namespace orvane
