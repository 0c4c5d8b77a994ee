/*
 * Draws a tinted frame holding a note's lines, an optional action button and a dismiss button.
 * Show keeps the function that makes the note, and Retranslate calls it, so the text can be built
 * again in a new language. Clear stores an empty function, which yields an empty note and hides
 * the frame.
 */
#include "app/notice_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "app/window_texts.h"

namespace duomira::app {
namespace {

const QColor kNoteColour(0xFF, 0xF4, 0xC8);

}  // namespace

NoticeArea::NoticeArea(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("noticeArea"));
  setFrameShape(QFrame::StyledPanel);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kNoteColour);
  setPalette(colours);
  setAutoFillBackground(true);
  text_ = new QLabel(this);
  text_->setObjectName(QStringLiteral("noticeText"));
  text_->setWordWrap(true);
  // Plain text, so the characters of file names or messages are shown as they are and never read
  // as markup.
  text_->setTextFormat(Qt::PlainText);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  action_ = new QPushButton(this);
  action_->setObjectName(QStringLiteral("noticeActionButton"));
  dismiss_ = new QToolButton(this);
  dismiss_->setObjectName(QStringLiteral("noticeDismissButton"));
  dismiss_->setText(QStringLiteral("\u00D7"));
  dismiss_->setAutoRaise(true);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 3, 3, 3);
  layout->addWidget(text_, 1);
  layout->addWidget(action_, 0, Qt::AlignTop);
  layout->addWidget(dismiss_, 0, Qt::AlignTop);
  connect(action_, &QPushButton::clicked, this, &NoticeArea::actionClicked);
  // Dismissing drops the note's maker, so a later language change does not bring the note back.
  connect(dismiss_, &QToolButton::clicked, this, &NoticeArea::Clear);
  hide();
}

void NoticeArea::Show(std::function<Note()> make) {
  make_ = std::move(make);
  Retranslate();
}

void NoticeArea::Clear() { Show({}); }

void NoticeArea::Retranslate() {
  const Note note = make_ ? make_() : Note{};
  lines_ = note.lines;
  text_->setText(lines_.join(QLatin1Char('\n')));
  action_->setText(note.action);
  action_->setVisible(!note.action.isEmpty());
  dismiss_->setToolTip(Shown(texts_of_window::kDismissTip));
  // Visibility follows the lines alone, so a note with a button text but no lines stays hidden.
  setVisible(!lines_.isEmpty());
}

}  // namespace duomira::app
