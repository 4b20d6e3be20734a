#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Answers a modal dialog that a command is about to open: polls for the active modal window of
// type T and hands it to `act` until act returns true (the dialog may still be loading).
namespace corvale::testing {

template <typename T>
void WhenModal(std::function<bool(T&)> act, int timeoutMs = 10000) {
  auto* timer = new QTimer();
  auto* clock = new QElapsedTimer();
  clock->start();
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, clock, act, timeoutMs] {
    T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    const bool late = clock->elapsed() > timeoutMs;
    if (dialog == nullptr && !late) return;
    // One step at a time: act may open further modal windows of its own.
    timer->stop();
    if (dialog != nullptr && act(*dialog)) {
      timer->deleteLater();
      delete clock;
      return;
    }
    if (late) {
      ADD_FAILURE() << "no modal " << T::staticMetaObject.className() << " to answer";
      if (dialog != nullptr) dialog->reject();
      timer->deleteLater();
      delete clock;
      return;
    }
    timer->start();
  });
  timer->start();
}

}  // namespace corvale::testing
