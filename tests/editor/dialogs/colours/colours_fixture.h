/*
 * A gtest base fixture for the colour drop-down tests. SetUp shows an owner window whose single
 * button is the anchor the drop-downs open under. Receiver hands out a callback that appends each
 * delivery to delivered. Gone flushes deferred deletes and then checks whether a QPointer has
 * become null. TearDown closes every other visible top-level window and settles events before the
 * owner is destroyed.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <vector>

#include "editor/dialogs/colours/colourdropdown.h"

namespace corvale::testing {

// A window with the button that opens a drop-down, and what the drop-downs deliver.
class DropDownTest : public ::testing::Test {
 protected:
  struct Delivery {
    int code;
    QRgb colour;
  };

  void SetUp() override {
    owner = std::make_unique<QWidget>();
    owner->setObjectName("owner");
    owner->setGeometry(200, 150, 400, 200);
    auto* layout = new QVBoxLayout(owner.get());
    button = new QPushButton("Text Color", owner.get());
    layout->addWidget(button);
    layout->addStretch();
    owner->show();
    owner->activateWindow();
    // Tests that wait for activation or press the button need a mapped window, so SetUp stops the
    // test here if the window is never exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.get()));
  }

  void TearDown() override {
    // Leftover drop-downs are closed first, so their deletion runs in Settle while the button they
    // open under still exists.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w != owner.get() && w->isVisible()) w->close();
    }
    Settle();
    owner.reset();
  }

  // Lets closed windows go.
  static void Settle() {
    QCoreApplication::processEvents();
    // Deferred deletions are sent explicitly because processEvents alone may not run them here,
    // and QPointer only turns null once the window is actually deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }

  template <typename Window>
  static bool Gone(const QPointer<Window>& window) {
    Settle();
    return window.isNull();
  }

  // Takes the focus away from the drop-down, as a click into another window would.
  void ActivateOwner() {
    owner->activateWindow();
    QApplication::setActiveWindow(owner.get());
    QCoreApplication::processEvents();
  }

  static void Click(QWidget* widget, QPoint at) {
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
  }

  editor::ColourReceiver Receiver() {
    // rgb() stores the colour with opaque alpha, so expectations compare against plain qRgb
    // values.
    return [this](int code, QColor colour) { delivered.push_back({code, colour.rgb()}); };
  }

  editor::ColourValues values;
  std::unique_ptr<QWidget> owner;
  QPushButton* button = nullptr;
  std::vector<Delivery> delivered;
};

}  // namespace corvale::testing
