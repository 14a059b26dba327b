#include "platform/ui/qt_services.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

namespace vantorel {
namespace {

TEST(QtServicesAlert, TheAttentionSignalCanBeTakenBack) {
  // StopAlert reaches QWindow's own alert-clearing slot by name: it must still be there.
  EXPECT_GE(QWindow::staticMetaObject.indexOfMethod("_q_clearAlert()"), 0);
  QtServices services;
  services.Alert();  // no owner yet: nothing to signal
  services.StopAlert();
  QWidget owner;
  owner.show();
  services.SetOwner(&owner);
  services.Alert();
  services.StopAlert();
  services.StopAlert();  // twice is harmless
  services.SetOwner(nullptr);
}

}  // namespace
}  // namespace vantorel
