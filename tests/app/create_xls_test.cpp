// "Create XLS" clicked in the window after a run against the census stand-in on the local
// HTTPS server: the workbook beside the output path, "Open XLS", and the button during a run.
#include <QTimer>
#include <QtTest>

#include "engine/facade/xls_file.h"
#include "window_setup.h"

namespace {

using app_testing::TWindowSetup;
using frontend_testing::CensusAnswer;

class CreateXlsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    FSetup = std::make_unique<TWindowSetup>();
    FSetup->Fake.Add("&for=state:06", {200, CensusAnswer(R"("NAME","B01001_001E","state")",
                                                         R"("California","39538223","06")")});
    FSetup->Fake.Add("&for=state:04", {200, CensusAnswer(R"("NAME","B01001_001E","state")",
                                                         R"("Arizona","7151502","04")")});
    FSetup->Show();
    FSetup->UseGeoList("040-23-5-06\n040-23-5-04\n");
  }
  void cleanup() { FSetup.reset(); }

  void afterARunWritesTheWorkbookBesideTheOutputPathAndOpensIt() {
    FSetup->Click("runButton");
    FSetup->Find<QCheckBox>("openXlsCheck")->click();
    FSetup->Click("createXlsButton");

    const std::string workbook = FSetup->Dir.File("items_acs_base.xls");
    QCOMPARE(FSetup->Desktop.BoxTexts(),
             (QStringList{"done", "Saved to XLS: " + QString::fromStdString(workbook)}));
    QCOMPARE(FSetup->Desktop.OpenedUrls,
             std::vector<QUrl>{QUrl::fromLocalFile(QString::fromStdString(workbook))});
    engine::facade::TXLSFile file(nullptr, false, base::TXlsLocaleSettings{});
    file.Connect();
    file.OpenFile(workbook);
    QCOMPARE(file.GetCellValue(1, 1).AsString(), std::u16string(u"sumlev"));
    QCOMPARE(file.GetCellValue(3, 5).AsString(), std::u16string(u"Arizona"));
    QCOMPARE(file.GetCellValue(3, 6).AsDouble(), 7151502.0);
    QCOMPARE(file.GetCellValue(3, 7).AsString(), std::u16string(u"04"));
    QVERIFY(FSetup->Button("createXlsButton")->isEnabled());
  }

  void isDisabledAndKeptOutDuringARun() {
    FSetup->Find<QCheckBox>("showResultCheck")->click();
    // Each raw data line is shown in a box while the run goes on: look at the button then, and
    // have a timer click it meanwhile.
    QList<bool> enabledDuringRun;
    FSetup->Desktop.OnBox = [&] {
      if (!FSetup->Window->Form().IsBusy()) return;
      enabledDuringRun << FSetup->Button("createXlsButton")->isEnabled();
      FSetup->Window->Form().Button14Click();
    };
    FSetup->Click("runButton");

    QCOMPARE(enabledDuringRun, (QList<bool>{false, false, false}));  // two lines and "done"
    QVERIFY(!QFile::exists(QString::fromStdString(FSetup->Dir.File("items_acs_base.xls"))));
    QVERIFY(FSetup->Button("createXlsButton")->isEnabled());
  }

 private:
  std::unique_ptr<TWindowSetup> FSetup;
};

}  // namespace

int RunCreateXlsTests(int argc, char** argv) {
  CreateXlsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "create_xls_test.moc"
