#pragma once
// A label placed at a fixed spot of a fixed-size window. Its text may come from outside
// (a storm name, a translation, a path), so it is shown as written, never as markup.
#include <QLabel>
#include <QRect>
#include <QString>

namespace vantorel {

inline QLabel* MakePlainLabel(const QString& text, QWidget* parent, const QRect& at) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setGeometry(at);
  return label;
}

}  // namespace vantorel
