// Qt's picture readers loaded ahead on a worker: afterwards they read what they read without
// it, and begin and finish may come in any number and order without hanging.
#include "platform/ui/image_reader_load.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace vantorel {
namespace {

TEST(ImageReaderLoad, TheReadersLoadedAheadReadPictures) {
  FinishImageReaderLoad();  // nothing begun: returns at once
  BeginImageReaderLoad();
  BeginImageReaderLoad();  // once only
  FinishImageReaderLoad();
  FinishImageReaderLoad();
  EXPECT_TRUE(QImageReader::supportedImageFormats().contains("png"));
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(picture.save(&buffer, "PNG"));
  EXPECT_EQ(QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32), picture);
}

}  // namespace
}  // namespace vantorel
