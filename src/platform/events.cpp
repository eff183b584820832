#include "platform/events.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace talmo {

void doEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void waitForEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void wakeWindowThread()
{
    // An empty call queued to the application object: the window thread wakes to run it.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] {}, Qt::QueuedConnection);
}

} // namespace talmo
