#pragma once

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

// Acting on a modal window once it is up: the test's code runs inside the window's own loop.
namespace corvale::testing {

// Runs act on the next modal window of type T, and of the given object name when one is given
// (polled every 10 ms until it appears).
template <typename T>
void WhenModal(std::function<void(T*)> act, const QString& name = QString()) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act, name] {
    auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
    if (window == nullptr || !window->isVisible()) return;
    if (!name.isEmpty() && window->objectName() != name) return;
    timer->stop();
    timer->deleteLater();
    act(window);
  });
  timer->start();
}

// Closes whatever modal window comes up next (a colour dialog standing in for a drop-down).
inline void CloseNextModal() {
  WhenModal<QWidget>([](QWidget* window) { window->close(); });
}

}  // namespace corvale::testing
