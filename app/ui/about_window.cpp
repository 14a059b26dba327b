/*
 * Shows a parentless window that deletes itself on close and holds the about paragraphs in a
 * read-only text box. Each paragraph keeps its own alignment, size, font family, weight and
 * colour. ShowAboutWindow builds the window, then calls OnAboutWindowCreated to size, centre and
 * fill it, then shows it. The title is translated through WindowTexts on first activation, and
 * ApplyAboutWindowLanguage repeats that later.
 */
#include "app/ui/about_window.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

#include "app/about_text.h"
#include "state/globals.h"
#include "state/ui/window_sizing.h"
#include "state/ui/window_texts.h"

namespace vantorel {

namespace {

// Maps each alignment to its Qt flag; a value outside the three enumerators falls through to left.
Qt::Alignment AlignmentOf(ParagraphAlign align) {
  switch (align) {
    case ParagraphAlign::kLeft:
      return Qt::AlignLeft;
    case ParagraphAlign::kCentre:
      return Qt::AlignHCenter;
    case ParagraphAlign::kRight:
      return Qt::AlignRight;
  }
  return Qt::AlignLeft;
}

// Builds the document block by block, so no text is ever read as markup.
void FillAboutText(QTextEdit* box, const std::vector<AboutParagraph>& paragraphs) {
  box->clear();
  QTextCursor cursor(box->document());
  bool first = true;
  for (const AboutParagraph& paragraph : paragraphs) {
    QTextBlockFormat block;
    block.setAlignment(AlignmentOf(paragraph.align));
    // The space after a paragraph is in points and is turned into pixels at 96 per 72: a value of
    // 6 would give a margin of 8.
    block.setBottomMargin(kAboutSpaceAfterPt * 96.0 / 72.0);
    block.setLineHeight(kAboutLineHeightPercent, QTextBlockFormat::ProportionalHeight);
    QTextCharFormat chars;
    chars.setFontPointSize(paragraph.point_size);
    if (!paragraph.font_family.empty()) chars.setFontFamilies({QString::fromStdString(paragraph.font_family)});
    chars.setFontWeight(paragraph.bold ? QFont::Bold : QFont::Normal);
    chars.setForeground(QColor::fromRgb(paragraph.colour));
    // A cleared document still has one empty block, so the first paragraph reformats that block;
    // inserting a new block there would leave a blank line at the top.
    if (first) {
      cursor.setBlockFormat(block);
      cursor.setBlockCharFormat(chars);
      first = false;
    } else {
      cursor.insertBlock(block, chars);
    }
    // The character format is passed again so the inserted text, not only the block's default,
    // carries the paragraph's style.
    cursor.insertText(QString::fromStdString(paragraph.text), chars);
  }
  // The box's own cursor moved along with every insertion; left at the end, the first showing
  // would scroll there and hide the program's name and version.
  box->moveCursor(QTextCursor::Start);
}

}  // namespace

AboutWindow::AboutWindow() : QWidget(nullptr, Qt::Window), texts_(std::make_unique<WindowTexts>()) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("软件信息"));
  resize(400, 300);
  text_box_ = new QTextEdit(this);
  text_box_->setGeometry(0, 0, 400, 300);
  text_box_->setReadOnly(true);
  text_box_->setAcceptRichText(false);
  texts_->AddWindowTitle(this, "appinfo.title");
  ApplyOnFirstActivation(this, [this] { ApplyAboutWindowLanguage(); });
}

AboutWindow::~AboutWindow() = default;

void AboutWindow::OnAboutWindowCreated(QWidget* centre_over) {
  SizeAndCentreWindow(this, 400, 300, centre_over);
  FillAboutText(text_box_, AboutParagraphs(Globals().program_version));
}

void AboutWindow::ApplyAboutWindowLanguage() { texts_->Apply(); }

AboutWindow* ShowAboutWindow(QWidget* centre_over) {
  auto* window = new AboutWindow();
  window->OnAboutWindowCreated(centre_over);
  window->show();
  return window;
}

}  // namespace vantorel
