#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <stdexcept>

#include "runtime/Exceptions.h"
#include "support/GuiTest.h"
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
  struct Row {
    std::function<void()> show;
    QMessageBox::Icon icon;
    const char* text;
  };
  const Row rows[] = {
      {[] { ShowMessage("Ничего не выбрано"); }, QMessageBox::NoIcon, "Ничего не выбрано"},
      {[] { TApplication::ShowException("Floating point overflow"); }, QMessageBox::Critical,
       "Floating point overflow."},
  };
  for (const Row& row : rows) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      seen = true;
      EXPECT_EQ(box->windowTitle().toStdString(), TApplication::Title());
      EXPECT_EQ(box->text().toStdString(), row.text);
      EXPECT_EQ(box->icon(), row.icon);
      ASSERT_EQ(box->buttons().size(), 1);
      EXPECT_EQ(box->buttons()[0]->text(), "OK");
      const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
      EXPECT_LE((box->frameGeometry().center() - screen.center()).manhattanLength(), 4);
      box->buttons()[0]->click();
    });
    row.show();
    EXPECT_TRUE(seen) << row.text;
  }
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
