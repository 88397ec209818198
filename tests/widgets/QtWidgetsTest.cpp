#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>

#include "runtime/Exceptions.h"
#include "support/GuiTest.h"
#include "widgets/Accessibility.h"
#include "widgets/FormatSettings.h"
#include "widgets/TApplication.h"
#include "widgets/TButton.h"
#include "widgets/TEdit.h"
#include "widgets/TForm.h"
#include "widgets/TRadioGroup.h"
#include "widgets/qt/QtFormatSettings.h"
#include "widgets/qt/QtHandles.h"

#include "TestForm.h"

// Without a hook the real box appears; it is read and dismissed from inside its own loop.
TEST(Dialogs, RealBoxesCarryTitleTextIconAndOneOkButton) {
  const std::string longWord =
      "'" + std::string(500, '7') + "x' is not a valid floating point value.";
  const std::string huge =
      "'" + std::string(100000, '7') + "x' is not a valid floating point value.";
  struct Row {
    std::function<void()> show;
    QMessageBox::Icon icon;
    std::string text;
  };
  const Row rows[] = {
      {[] { ShowMessage("Ничего не выбрано"); }, QMessageBox::NoIcon, "Ничего не выбрано"},
      {[] { TApplication::ShowException("Floating point overflow"); }, QMessageBox::Critical,
       "Floating point overflow."},
      {[&] { TApplication::ShowException(longWord); }, QMessageBox::Critical, longWord},
      {[&] { TApplication::ShowException(huge); }, QMessageBox::Critical, huge},
  };
  SetDialogIconName(TDialogIcon::Error, "Ошибка");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text.substr(0, 40));
    bool seen = false;
    QTimer::singleShot(0, [&] {
      QMessageBox* box = VisibleMessageBox();
      ASSERT_NE(box, nullptr);
      seen = true;
      EXPECT_EQ(box->windowTitle().toStdString(), TApplication::Title());
      EXPECT_TRUE(box->text().toStdString() == row.text);
      EXPECT_EQ(box->icon(), row.icon);
      if (row.icon == QMessageBox::Critical) {
        auto* icon = box->findChild<QLabel*>("qt_msgboxex_icon_label");
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->accessibleName().toStdString(), "Ошибка") << "the icon's name";
      }
      ASSERT_EQ(box->buttons().size(), 1);
      EXPECT_EQ(box->buttons()[0]->text(), "OK");
      EXPECT_TRUE(box->buttons()[0]->icon().isNull());
      // Centred by its frame, and never beyond the screen, however long the text.
      const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
      EXPECT_LE((box->frameGeometry().center() - screen.center()).manhattanLength(), 4);
      EXPECT_TRUE(screen.contains(box->frameGeometry()));
      // Ctrl+C copies the whole text.
      QApplication::clipboard()->clear();
      QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
      EXPECT_TRUE(QApplication::clipboard()->text().toStdString().find(row.text) !=
                  std::string::npos);
      box->buttons()[0]->click();
    });
    row.show();
    EXPECT_TRUE(seen);
  }
}

// A box belongs to the window it was raised from, offers no minimise or maximise, and comes
// back to the front, out of the task bar too, when that window is clicked; the window takes
// no input and does not close meanwhile.
TEST(Dialogs, ABoxBelongsToItsWindowAndComesBackWhenTheWindowIsClicked) {
  TTestForm form;
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(QtWidget(form)));
  bool seen = false;
  QTimer::singleShot(0, [&] {
    QMessageBox* box = VisibleMessageBox();
    ASSERT_NE(box, nullptr);
    seen = true;
    EXPECT_EQ(box->parentWidget(), QtWidget(form));
    EXPECT_FALSE(box->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(box->windowFlags() & Qt::WindowMaximizeButtonHint);
    box->setWindowState(Qt::WindowMinimized);  // as the window manager's button would
    QTest::mouseClick(QtWidget(*form.Button1), Qt::LeftButton);
    EXPECT_FALSE(box->windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(QtWidget(form)->close());
    QTest::keyClicks(QtWidget(*form.Edit1), "5");
    box->buttons()[0]->click();
  });
  ShowMessage("метод не выбран");
  EXPECT_TRUE(seen);
  EXPECT_EQ(form.clicks, 0);
  EXPECT_EQ(form.Edit1->Text(), "");
  EXPECT_TRUE(QtWidget(form)->isVisible());
}

TEST(FormatSettings, SeparatorOfALocale) {
  const std::pair<QLocale, const char*> rows[] = {
      {QLocale::c(), "."},
      {QLocale(QLocale::English, QLocale::UnitedStates), "."},
      {QLocale(QLocale::German, QLocale::Germany), ","},
      {QLocale(QLocale::Russian, QLocale::Russia), ","},
  };
  for (const auto& [locale, separator] : rows)
    EXPECT_EQ(DecimalSeparatorOf(locale), separator) << locale.name().toStdString();
}

// The separator comes from the system's locale at start and again when the desktop announces a
// change; a separator set by hand lasts only until then.
TEST(FormatSettings, ReadAgainWhenTheLocaleChanges) {
  const std::string system = DecimalSeparatorOf(QLocale::system());
  ReadFormatSettings();
  EXPECT_EQ(DecimalSeparator(), system);
  if (const char* expected = std::getenv("EXPECTED_DECIMAL_SEPARATOR")) {
    EXPECT_EQ(system, expected);
  }

  TTestForm form;
  form.Show();
  SetDecimalSeparator("#");
  EXPECT_EQ(DecimalSeparator(), "#");
  QEvent change(QEvent::LocaleChange);
  QCoreApplication::sendEvent(qApp, &change);
  EXPECT_EQ(DecimalSeparator(), system);
}

// Qt's own texts follow the locale (Russian under ru_RU, where this test runs a second time);
// the dialogs' button still reads "OK" (checked with the real boxes above).
TEST(QtTranslations, ContextMenuFollowsTheLocale) {
  QLineEdit edit;
  const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  ASSERT_FALSE(menu->actions().isEmpty());
  const QString undo = menu->actions().front()->text();
  const char* language = std::getenv("EXPECTED_QT_LANGUAGE");
  if (language != nullptr && std::string(language) == "ru")
    EXPECT_TRUE(undo.startsWith(QString::fromUtf8("&Отменить"))) << undo.toStdString();
  else
    EXPECT_TRUE(undo.startsWith("&Undo")) << undo.toStdString();
}

// The test main's watchdog: a dialog nobody intercepts fails the test, named, and goes away.
