#include "ApplicationObject.h"

#include <QApplication>
#include <QCoreApplication>

#include <atomic>

namespace application_object {
namespace {

// Never destroyed: Qt's objects of the library, the worker thread's among them, need it for
// as long as the host process runs.
std::atomic<QApplication*> g_application{nullptr};

}  // namespace

bool EnsureCreated() {
    // A host that is a Qt program has its own: Qt allows one, and the host's arguments and
    // names live in it.
    if (Exists()) {
        return false;
    }
    // QApplication keeps a reference to its argument count.
    static int argumentCount = 0;
    g_application.store(new QApplication(argumentCount, nullptr), std::memory_order_release);
    return true;
}

bool Exists() {
    return g_application.load(std::memory_order_acquire) != nullptr || QCoreApplication::instance() != nullptr;
}

}  // namespace application_object
