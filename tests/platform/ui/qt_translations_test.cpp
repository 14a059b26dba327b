// Qt's own texts follow the desktop's language: on a Chinese desktop the standard buttons of a
// message box read 是/否, not Yes/No, beside the program's Chinese texts.
#include "platform/ui/qt_translations.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLocale>
#include <QMessageBox>

namespace vantorel {
namespace {

QString YesButtonText() {
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  return box.button(QMessageBox::Yes)->text();
}

class QtTranslationsTest : public ::testing::Test {
 protected:
  void TearDown() override { RemoveQtTranslations(); }
};

TEST_F(QtTranslationsTest, StandardButtonsFollowTheDesktopLanguage) {
  struct Case {
    QLocale locale;
    bool loaded;
    const char* yes;  // a part of the Yes button's text
  };
  const Case cases[] = {
      {QLocale(QLocale::Chinese, QLocale::China), true, "是"},
      {QLocale(QLocale::Chinese, QLocale::Taiwan), true, "是"},
      {QLocale(QLocale::German, QLocale::Germany), true, "Ja"},
      {QLocale(QLocale::English, QLocale::UnitedStates), false, "Yes"},  // Qt's own texts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString());
    EXPECT_EQ(InstallQtTranslations(c.locale), c.loaded);
    EXPECT_TRUE(YesButtonText().contains(QString::fromUtf8(c.yes))) << YesButtonText().toStdString();
  }
  // A second install replaced the first; taking them out brings Qt's English back.
  ASSERT_TRUE(InstallQtTranslations(QLocale(QLocale::Chinese, QLocale::China)));
  RemoveQtTranslations();
  EXPECT_EQ(YesButtonText(), QStringLiteral("&Yes"));
}

}  // namespace
}  // namespace vantorel
