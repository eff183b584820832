#include "platform/events.h"

#include <QCoreApplication>

namespace talmo {

void doEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace talmo
