// The window as the user first sees it, its start-up and close, the pickers, View/Edit and
// Guide, and the grid view over the grid model.
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenuBar>
#include <QStatusBar>
#include <QtTest>

#include "application_setup.h"
#include "grid_table_model.h"
#include "window_setup.h"

namespace {

using app_testing::ReadBytes;
using app_testing::TWindowSetup;
using app_testing::WriteBytes;

// Each test gets a fresh TWindowSetup from init, and cleanup destroys it, so no window, file or
// desktop record carries over. Tests call Show themselves, which lets them prepare files before
// start-up runs.
class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Creates the setup without showing the window; start-up happens at the test's own Show.
  void init() { FSetup = std::make_unique<TWindowSetup>(); }
  void cleanup() { FSetup.reset(); }

  void showsTheCaptionLayoutDefaultsAndHints() {
    FSetup->Show();
    app::TMainWindow& window = *FSetup->Window;
    QCOMPARE(window.windowTitle(), QStringLiteral("VEXA2 Quillane 2 Version 01.05.24.2"));
    QCOMPARE(window.size(), QSize(914, 597));
    QCOMPARE(FSetup->Find<QWidget>("controlPanel")->width(), 185);
    QCOMPARE(FSetup->Find<QLabel>("statusPanel")->width(), 100);
    QCOMPARE(FSetup->Find<QLabel>("statusPanel")->text(), QString());
    QVERIFY(!FSetup->Find<QProgressBar>("progressBar")->isVisible());
    QCOMPARE(QFontInfo(window.font()).pixelSize(), 11);
    QCOMPARE(QFontInfo(window.font()).family(), QStringLiteral("Tahoma"));

    QStringList groups;
    for (auto* group : window.findChildren<QGroupBox*>()) groups << group->title();
    QCOMPARE(groups, (QStringList{"Get One", "Run from File", "Files"}));
    const std::pair<const char*, const char*> buttons[] = {
        {"runOneButton", "Run One"},     {"runButton", "Run"},
        {"openGeoListButton", "Open"},   {"createXlsButton", "Create XLS"},
        {"openItemsFileButton", "Open"}, {"viewEditButton", "View/Edit"}};
    for (auto [name, caption] : buttons) QCOMPARE(FSetup->Button(name)->text(), caption);
    QCOMPARE(FSetup->Button("viewEditButton")->toolTip(), QStringLiteral("uses Notepad"));
    QVERIFY(FSetup->Button("createXlsButton")->isEnabled());

    const std::tuple<const char*, const char*, QString> edits[] = {
        {"geocodeEdit", "Geocode", "140-22-5-04013216813"},
        {"itemsEdit", "Items",
         "NAME,B01001_001E,B19013_001E,B25077_001E,B25064_001E,B25003_001E,B25003_002E,"
         "B25003_003E"},
        {"geoListFileEdit", "GeoList File", "geo_irvinesd.txt"},
        {"itemsFileEdit", "Subject Matter Items File Path/Name",
         QString::fromStdString(FSetup->Dir.File("items_acs_base.txt"))},
        {"outputFileEdit", "Output File Path/Name",
         QString::fromStdString(FSetup->Dir.File("items_acs_base.dbf"))}};
    // Each edit must have a label whose buddy is that edit; an edit without a buddied label fails
    // at the check below.
    for (const auto& [name, label, text] : edits) {
      QLineEdit* edit = FSetup->Edit(name);
      QCOMPARE(edit->text(), text);
      auto labels = window.findChildren<QLabel*>();
      auto found = std::find_if(labels.begin(), labels.end(),
                                [edit](QLabel* ALabel) { return ALabel->buddy() == edit; });
      QVERIFY(found != labels.end());
      QCOMPARE((*found)->text(), QString::fromUtf8(label));
    }
    QCOMPARE(FSetup->Edit("geocodeEdit")->toolTip(), QStringLiteral("sumlev-year-1/5-geocode"));
    for (const char* name : {"showResultCheck", "openXlsCheck"}) {
      QVERIFY(!FSetup->Find<QCheckBox>(name)->isChecked());
      QVERIFY(FSetup->Find<QCheckBox>(name)->isEnabled());
    }
    QCOMPARE(FSetup->Find<QCheckBox>("showResultCheck")->text(), QStringLiteral("Show Result"));
    QCOMPARE(FSetup->Find<QCheckBox>("openXlsCheck")->text(), QStringLiteral("Open XLS"));

    QStringList menus;
    for (QAction* menu : window.menuBar()->actions()) {
      menus << menu->text();
      QStringList commands;
      for (QAction* command : menu->menu()->actions()) commands << command->text();
      // Only the Help menu holds a command; the menus before it must be empty.
      QCOMPARE(commands, menu->text() == "&Help" ? QStringList{"&Guide"} : QStringList{});
    }
    QCOMPARE(menus, (QStringList{"&Fike", "&Database", "&Tools", "&Options", "&Help"}));

    auto* view = FSetup->Find<QTableView>("gridView");
    QCOMPARE(view->model()->columnCount(), 5);
    QCOMPARE(view->model()->rowCount(), 10);
    // Start-up must not show any message box.
    QVERIFY(FSetup->Desktop.Boxes.empty());
  }

  void startUpRunsOnceAndCreatesTheCsvFile() {
    // Content left by an earlier run; it must be gone after start-up, which leaves the file empty.
    WriteBytes(FSetup->Dir.File("newfile.csv"), "an earlier run");
    FSetup->Show();
    QCOMPARE(ReadBytes(FSetup->Dir.File("newfile.csv")), std::string());
    // Hiding and showing the window again must not repeat start-up; the check below would find the
    // program folder prefixed twice.
    FSetup->Window->hide();
    FSetup->Window->show();
    // Start-up prefixes the program folder once only.
    QCOMPARE(FSetup->Window->Form().Boxes().ItemsFile, FSetup->Dir.File("items_acs_base.txt"));
  }

  void anErrorAtStartUpIsShownAndTheWindowOpens() {
    // A directory where start-up creates its file makes that creation fail with EISDIR, which the
    // box reports while the window still opens with its defaults.
    std::filesystem::create_directory(FSetup->Dir.Path() / "newfile.csv");  // in the way
    FSetup->Show();
    QCOMPARE(FSetup->Desktop.Boxes.size(), std::size_t{1});
    const app::TBoxRequest& box = FSetup->Desktop.Boxes[0];
    QCOMPARE(box.Caption, QStringLiteral("vexa2"));
    QCOMPARE(box.Icon, QMessageBox::Critical);
    QCOMPARE(box.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.Text, QStringLiteral("I/O error %1.").arg(EISDIR));
    QVERIFY(FSetup->Window->isVisible());
    QCOMPARE(FSetup->Edit("outputFileEdit")->text(),
             QString::fromStdString(FSetup->Dir.File("items_acs_base.dbf")));
  }

  void pickersChangeTheBoxesOnlyWhenConfirmed() {
    FSetup->Show();
    QLineEdit* items = FSetup->Edit("itemsFileEdit");
    QLineEdit* output = FSetup->Edit("outputFileEdit");
    QLineEdit* geoList = FSetup->Edit("geoListFileEdit");
    const QStringList before{items->text(), output->text(), geoList->text()};
    // No choice is set yet, so both pickers are cancelled and the three edits must stay as they
    // were.
    FSetup->Click("openItemsFileButton");
    FSetup->Click("openGeoListButton");
    QCOMPARE((QStringList{items->text(), output->text(), geoList->text()}), before);
    const auto& requests = FSetup->Desktop.FileRequests;
    QCOMPARE(requests.size(), std::size_t{2});
    QCOMPARE(requests[0].NameFilter, QStringLiteral("Items files (items_*.txt)"));
    QCOMPARE(requests[1].NameFilter, QStringLiteral("GeoList files (geo_*.txt)"));
    // The first picker opens in the current directory.
    QCOMPARE(requests[0].Folder, QDir::currentPath());

    FSetup->Desktop.FileChoice = QStringLiteral("/data/items_income.txt");
    // Picking an items file also sets the output path: same folder and base name, with ".dbf".
    FSetup->Click("openItemsFileButton");
    QCOMPARE(items->text(), QStringLiteral("/data/items_income.txt"));
    QCOMPARE(output->text(), QStringLiteral("/data/items_income.dbf"));
    FSetup->Desktop.FileChoice = QStringLiteral("/data/geo_ca.txt");
    // Picking a geo list leaves the output path alone but updates the form's boxes.
    FSetup->Click("openGeoListButton");
    QCOMPARE(geoList->text(), QStringLiteral("/data/geo_ca.txt"));
    QCOMPARE(output->text(), QStringLiteral("/data/items_income.dbf"));
    QCOMPARE(FSetup->Window->Form().Boxes().GeoListFile, std::string("/data/geo_ca.txt"));
    QVERIFY(FSetup->Desktop.Boxes.empty());
  }

  void viewEditAndGuideOpenWithTheDesktop() {
    FSetup->Show();
    FSetup->Click("viewEditButton");
    FSetup->Window->findChild<QAction*>("guideAction")->trigger();
    // Both openings reach the desktop as URLs: the items file as a local file URL, then the
    // guide's web address.
    QCOMPARE(
        FSetup->Desktop.OpenedUrls,
        (std::vector<QUrl>{
            QUrl::fromLocalFile(QString::fromStdString(FSetup->Dir.File("items_acs_base.txt"))),
            QUrl("https://www.census.gov/data/developers/guidance/api-user-guide.html")}));

    const QString gone = QString::fromStdString(FSetup->Dir.File("items_gone.txt"));
    FSetup->Edit("itemsFileEdit")->setText(gone);
    FSetup->Click("viewEditButton");
    // For a missing file a box with no icon is shown, and nothing further is opened, so the count
    // of URLs stays at 2.
    QCOMPARE(FSetup->Desktop.BoxTexts(), QStringList{"File not found, cannot open: " + gone});
    QCOMPARE(FSetup->Desktop.Boxes[0].Icon, QMessageBox::NoIcon);
    QCOMPARE(FSetup->Desktop.OpenedUrls.size(), std::size_t{2});
  }

  void closingClosesTheCsvFile() {
    FSetup->Show();
    FSetup->Window->close();
    QVERIFY(!FSetup->Window->isVisible());
    FSetup->UseGeoList("040-23-5-06\n");
    // The run is started on the form directly because the window is hidden; with its file closed,
    // the run reports the I/O error in a box.
    FSetup->Window->Form().Button2Click();
    QCOMPARE(FSetup->Desktop.BoxTexts(), QStringList{"I/O error 103."});
  }

  void theViewShowsWhatTheGridHolds() {
    FSetup->Show();
    grid::TSpreadGrid& grid = FSetup->Window->Form().Grid();
    auto* view = FSetup->Find<QTableView>("gridView");
    QAbstractItemModel* model = view->model();
    auto* adapter = qobject_cast<app::TGridTableModel*>(model);
    // Row 12 lies beyond the view's 10 rows; the grid keeps the text, and it shows only once the
    // row count reaches 13.
    grid.SetCells(0, 12, "beyond");
    grid.SetCells(1, 2, "=A1+1");
    adapter->Refresh();
    QCOMPARE(model->rowCount(), 10);
    // A formula is shown as typed, not evaluated.
    QCOMPARE(model->index(2, 1).data().toString(), QStringLiteral("=A1+1"));  // as typed
    grid.SetRowCount(13);
    grid.SetColCount(7);
    adapter->Refresh();
    QCOMPARE(model->rowCount(), 13);
    QCOMPARE(model->columnCount(), 7);
    QCOMPARE(view->verticalHeader()->count(), 13);
    QCOMPARE(model->index(12, 0).data().toString(), QStringLiteral("beyond"));
    // Header names: column 6 is "G", and rows are numbered from 1, so row 12 shows "13".
    QCOMPARE(model->headerData(6, Qt::Horizontal).toString(), QStringLiteral("G"));
    QCOMPARE(model->headerData(12, Qt::Vertical).toString(), QStringLiteral("13"));
  }

  void editsAndSizesGoIntoTheGrid() {
    FSetup->Show();
    grid::TSpreadGrid& grid = FSetup->Window->Form().Grid();
    auto* view = FSetup->Find<QTableView>("gridView");
    FSetup->Window->activateWindow();
    // Key clicks reach the view only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(FSetup->Window.get()));
    view->setFocus();
    view->setCurrentIndex(view->model()->index(3, 2));
    QTest::keyClick(view, '=');  // typing into a cell opens its editor
    QTest::keyClicks(QApplication::focusWidget(), "B2*2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // QTRY_COMPARE polls until the editor has committed into the grid.
    QTRY_COMPARE(grid.Cells(2, 3), std::string("=B2*2"));  // the editor commits when idle
    QCOMPARE(view->model()->index(3, 2).data().toString(), QStringLiteral("=B2*2"));

    QCOMPARE(view->columnWidth(1), grid.ColWidth(1));
    QCOMPARE(view->rowHeight(1), grid.RowHeight(1));
    // Resizing a header section writes the new size back into the grid.
    view->horizontalHeader()->resizeSection(1, 120);
    view->verticalHeader()->resizeSection(4, 40);
    QCOMPARE(grid.ColWidth(1), 120);
    QCOMPARE(grid.RowHeight(4), 40);
    // A row that leaves the grid and comes back keeps the height the grid kept for it.
    auto* adapter = qobject_cast<app::TGridTableModel*>(view->model());
    // SetRowCount does not touch the grid's stored heights, so row 4 gets its 40 pixels back when
    // the count grows again.
    grid.SetRowCount(2);
    adapter->Refresh();
    grid.SetRowCount(10);
    adapter->Refresh();
    QCOMPARE(view->rowHeight(4), 40);
    QCOMPARE(grid.RowHeight(4), 40);
  }

  // Column indexes are 0-based; one letter covers 0 to 25 and two letters cover 26 to 701 (26 +
  // 26*26 names), so 702 is the first with three letters.
  void columnNamesFollowTheSheet_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << 0 << "A";
    QTest::newRow("last single") << 25 << "Z";
    QTest::newRow("first double") << 26 << "AA";
    QTest::newRow("AZ") << 51 << "AZ";
    QTest::newRow("last double") << 701 << "ZZ";
    QTest::newRow("first triple") << 702 << "AAA";
    QTest::newRow("sheet's last") << 255 << "IV";
  }
  void columnNamesFollowTheSheet() {
    QFETCH(int, column);
    QFETCH(QString, name);
    QCOMPARE(app::ColumnName(column), name);
  }

 private:
  std::unique_ptr<TWindowSetup> FSetup;
};

}  // namespace

// Returns the number of failed tests, which main adds up over all the test classes.
int RunWindowTests(int argc, char** argv) {
  WindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
