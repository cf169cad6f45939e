// GoogleTest main with a QApplication for the windows. Listing the tests
// (CTest's discovery) needs no platform, so it runs without one.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::unique_ptr<QApplication> app;
  if (!GTEST_FLAG_GET(list_tests)) {
    app = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName("Orvane");
    QApplication::setQuitOnLastWindowClosed(false);
  }
  return RUN_ALL_TESTS();
}
