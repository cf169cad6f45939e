// The Options dialog, the About box, the progress window and the
// disassembler range dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "machine/machine.h"
#include "platform/file_system.h"
#include "platform/ini_file.h"
#include "tests/ui/gui_fixture.h"
#include "ui/about_box.h"
#include "ui/disassembler_dialog.h"
#include "ui/main_window.h"
#include "ui/options_dialog.h"
#include "ui/progress_window.h"

namespace orvane {
namespace {

using testing::GuiFixture;

TEST(OptionsDialogTest, TabsAndSetTime) {
  GuiFixture f;
  f.Start();
  TFOptions& o = f.gui().options();
  EXPECT_EQ(o.windowTitle(), "Options");
  EXPECT_GE(o.minimumWidth(), 476);
  EXPECT_GE(o.minimumHeight(), 288);
  QTabWidget* tabs = o.findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->tabPosition(), QTabWidget::South);
  EXPECT_EQ(tabs->tabText(0), "Time setting");
  // The dialog opens on a later tab than index 0, so the caption is looked up through
  // currentIndex().
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "State");

  struct Box {
    const char* name;
    int value;
    int maximum;
  };
  // Seconds get 58 while minutes get 59, so a mix-up of the two boxes would show in the RAM bytes
  // checked below.
  for (const Box& b : {Box{"SEHour", 23, 23}, Box{"SEMinute", 59, 59}, Box{"SESecond", 58, 59}}) {
    QSpinBox* box = f.Child<QSpinBox>(o, b.name);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->maximum(), b.maximum);
    box->setValue(b.value);
  }
  // A single-digit value must show with a leading zero, 8 as "08". The box then goes back to 58,
  // because the click below sends whatever it holds.
  f.Child<QSpinBox>(o, "SESecond")->setValue(8);
  EXPECT_EQ(f.Child<QSpinBox>(o, "SESecond")->text(), "08");
  f.Child<QSpinBox>(o, "SESecond")->setValue(58);
  QTest::mouseClick(f.Child<QPushButton>(o, "BtSetTime"), Qt::LeftButton);
  const StateBlock& s = f.machine().state();
  // The time arrives as packed BCD, one decimal digit per nibble: 59 minutes is stored as 0x59,
  // not as 0x3B.
  EXPECT_EQ(s.ram[0x17], 0x23);
  EXPECT_EQ(s.ram[0x16], 0x59);
  EXPECT_EQ(s.ram[0x15], 0x58);
  EXPECT_EQ(s.ram[0x14], 7);
}

TEST(OptionsDialogTest, CancelStillKeepsTheChangedAutoLoadSettings) {
  GuiFixture f;
  f.Start();
  TFOptions& o = f.gui().options();
  // The options command runs the dialog modally and returns only once it is closed. The zero timer
  // therefore has to be queued first; it fires inside the dialog's own event loop, ticks the box
  // and cancels.
  QTimer::singleShot(0, [&] {
    f.Child<QCheckBox>(o, "ChkEnableAutoState")->setChecked(true);
    o.reject();
  });
  f.main().DoCommand(Command::kOptions);
  EXPECT_TRUE(o.auto_load_enabled());
  EXPECT_TRUE(f.Child<QLineEdit>(o, "EdStateFile")->isReadOnly());
  f.main().close();
  IniFile ini;
  ini.Load(HostDisk(), f.dir().File("Orvn.cfg"));
  // The default is false, so a missing file or key fails the test just as a stored false does.
  EXPECT_TRUE(ini.ReadBool("Options", "StateAutoLoadEnable", false));
}

TEST(AboutBoxTest, VersionLabelSplashAndClick) {
  GuiFixture f;
  f.Start();
  TFAbout& about = f.gui().about();
  EXPECT_EQ(about.windowTitle(), "About");
  QLabel* version = f.Child<QLabel>(about, "LbVersion");
  ASSERT_NE(version, nullptr);
  EXPECT_TRUE(QRegularExpression("^V\\d+\\.\\d+\\.\\d+\\.\\d+$").match(version->text()).hasMatch())
      << version->text().toStdString();
  // alignment() combines horizontal and vertical flags, so the right-hand bit is masked out
  // instead of comparing the whole value.
  EXPECT_TRUE(version->alignment() & Qt::AlignRight);

  // The start-up splash: shown, and hidden by its 3-second timer.
  EXPECT_TRUE(about.isVisible());
  EXPECT_TRUE(about.timer().isActive());
  EXPECT_EQ(about.timer().interval(), 3000);
  QTest::mouseClick(version, Qt::LeftButton);  // a click closes it sooner
  EXPECT_FALSE(about.isVisible());
  EXPECT_FALSE(about.timer().isActive());

  about.Splash();
  // The interval is cut from 3000 ms to 10 ms and the timer restarted, so the timeout path runs
  // without a long wait. QTRY_VERIFY keeps processing events until the window hides.
  about.timer().setInterval(10);
  about.timer().start();
  QTRY_VERIFY(!about.isVisible());
}

TEST(SmallDialogsTest, DisassemblerRangeAndProgress) {
  GuiFixture f;
  // Build is enough here: isEnabled() does not depend on a window being shown.
  f.Build();
  TFDisassembler& d = f.gui().disassembler();
  EXPECT_EQ(d.windowTitle(), "Disassembler");
  QLineEdit* end = f.Child<QLineEdit>(d, "EdEnd");
  QLineEdit* lines = f.Child<QLineEdit>(d, "EdNb");
  EXPECT_EQ(f.Child<QLineEdit>(d, "EdStart")->text(), "0");
  EXPECT_TRUE(d.by_end_address());
  EXPECT_TRUE(end->isEnabled());
  EXPECT_FALSE(lines->isEnabled());
  // Choosing one radio button swaps which edit is enabled; clicking the other further down must
  // swap them back.
  f.Child<QRadioButton>(d, "RBNbLines")->click();
  EXPECT_FALSE(d.by_end_address());
  EXPECT_FALSE(end->isEnabled());
  EXPECT_TRUE(lines->isEnabled());
  f.Child<QRadioButton>(d, "RBEndAddress")->click();
  EXPECT_TRUE(end->isEnabled());

  TFProgress& p = f.gui().progress();
  EXPECT_EQ(p.windowTitle(), "Progress");
  EXPECT_TRUE(p.windowFlags() & Qt::WindowStaysOnTopHint);
  QProgressBar* bar = f.Child<QProgressBar>(p, "ProgressBar");
  // A leftover 70 makes the later check for 0 meaningful, since Start itself has to reset the bar.
  bar->setValue(70);
  p.Start("Reading the ROM");
  EXPECT_TRUE(p.isVisible());
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(f.Child<QLabel>(p, "Lmsg")->text(), "Reading the ROM");
  p.SetPosition(40);
  EXPECT_EQ(bar->value(), 40);
  p.Close();
  EXPECT_FALSE(p.isVisible());
}

}  // namespace
}  // namespace orvane
