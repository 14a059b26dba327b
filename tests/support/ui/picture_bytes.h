#pragma once
// A picture written by Qt's writers as the bytes of a file of that kind ("PNG", "JPG", "BMP"),
// for tests that hand the canvas a picture's bytes.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <string>

namespace vantorel {

// `quality` as QImage::save takes it (-1: the writer's default).
inline std::string PictureBytes(const QImage& image, const char* format, int quality = -1) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, quality);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace vantorel
