/*
 * Builds the main window around the TForm1 controller and keeps its widgets and the form's boxes
 * in step in both directions. Edits and check boxes write into the form's boxes as the user
 * changes them, and after every handler RunCommand copies the boxes back into the widgets and
 * refreshes the grid model. Run and export handlers go through RunQuery, which disables the run
 * buttons while the handler runs and then carries out a close that closeEvent put off because the
 * form was busy. Construction has a fixed order: the user interface needs the status label and
 * progress bar, the form needs the user interface, and the grid model needs the form's grid.
 */
#include "main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

#include "frontend/form_defaults.h"
#include "window_texts.h"

namespace app {

namespace {

void ShowText(QLineEdit& AEdit, const std::string& AText) {
  const QString text = QString::fromStdString(AText);
  // Only a real change, so that the cursor and undo history of an unchanged box stay; a new
  // text is shown from its start, as the user reads it.
  if (AEdit.text() == text) return;
  // setText emits textChanged, so BindText writes the same text straight back into the box; the
  // box's value does not change.
  AEdit.setText(text);
  AEdit.setCursorPosition(0);
}

// The lambda keeps a reference to ABox, so the string must stay alive for as long as the edit can
// emit textChanged.
void BindText(QLineEdit& AEdit, std::string& ABox) {
  QObject::connect(&AEdit, &QLineEdit::textChanged,
                   [&ABox](const QString& AText) { ABox = AText.toStdString(); });
}

}  // namespace

// The panel, status label and progress bar are created without a parent and are adopted later by
// the central layout and the status bar.
TMainWindow::TMainWindow(QString ATitle, frontend::TFormSettings ASettings,
                         frontend::TDownloader& ADownloader, TDesktop& ADesktop, QWidget* AParent)
    : QMainWindow(AParent),
      FPanel(new TControlPanel),
      FStatusPanel(new QLabel),
      FProgress(new QProgressBar) {
  setWindowTitle(QString::fromStdString(frontend::FormCaption()));
  // The callback lets TQtUserInterface call RefreshView itself, not only after a handler returns.
  FUserInterface = std::make_unique<TQtUserInterface>(
      std::move(ATitle), ADesktop, *this, *FStatusPanel, *FProgress, [this] { RefreshView(); });
  FForm = std::make_unique<frontend::TForm1>(*FUserInterface, ADownloader, std::move(ASettings));
  // The model reads the form's grid, so it is made after FForm; as it is declared after FForm, it
  // is also destroyed before it.
  FGridModel = std::make_unique<TGridTableModel>(FForm->Grid());
  FGridView = new TGridView(*FGridModel);
  FGridView->setObjectName(QStringLiteral("gridView"));

  auto* central = new QWidget;
  auto* layout = new QHBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FPanel);
  // Stretch factor 1 gives the grid every pixel the fixed-width panel does not take.
  layout->addWidget(FGridView, 1);
  setCentralWidget(central);
  BuildMenu();
  BuildStatusBar();
  BindControls();
  // Runs after BindControls, so the initial texts echo back into the boxes unchanged.
  RefreshView();

  resize(kClientWidth, kClientHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // Centres the window on the primary screen's usable area; for an area of 1920 x 1040 at the
    // origin the centre is (959, 519), so the window moves to (502, 221). Without a screen the
    // window stays where Qt puts it.
    move(area.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
  }
}

TMainWindow::~TMainWindow() {
  // The view lets go of the model before the model and the grid behind it go.
  FGridView->setModel(nullptr);
}

void TMainWindow::BuildMenu() {
  QMenuBar* menu = menuBar();
  // These four menus stay empty; only Help gets a command.
  for (const char* title : {kFileMenu, kDatabaseMenu, kToolsMenu, kOptionsMenu})
    menu->addMenu(QString::fromUtf8(title));
  QMenu* help = menu->addMenu(QString::fromUtf8(kHelpMenu));
  QAction* guide = help->addAction(QString::fromUtf8(kGuideCommand));
  guide->setObjectName(QStringLiteral("guideAction"));
  // Guide goes through RunCommand, so the run buttons stay enabled while it runs.
  connect(guide, &QAction::triggered, this, [this] { RunCommand(&frontend::TForm1::Guide1Click); });
}

void TMainWindow::BuildStatusBar() {
  FStatusPanel->setObjectName(QStringLiteral("statusPanel"));
  FStatusPanel->setFixedWidth(kStatusPanelWidth);
  FStatusPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  FProgress->setObjectName(QStringLiteral("progressBar"));
  FProgress->setMaximumWidth(200);
  // Hidden until something shows it during a run; RunQuery hides it again when the run ends.
  FProgress->hide();
  statusBar()->addWidget(FStatusPanel);
  statusBar()->addWidget(FProgress);
}

void TMainWindow::BindControls() {
  const TPanelControls& c = FPanel->Controls();
  frontend::TFormBoxes& boxes = FForm->Boxes();
  BindText(*c.Geocode, boxes.Geocode);
  BindText(*c.Items, boxes.Items);
  BindText(*c.GeoListFile, boxes.GeoListFile);
  BindText(*c.ItemsFile, boxes.ItemsFile);
  BindText(*c.OutputFile, boxes.OutputFile);
  // The check boxes write straight into the form's boxes, which are captured by reference.
  connect(c.ShowResult, &QCheckBox::toggled, this,
          [&boxes](bool AChecked) { boxes.ShowResult = AChecked; });
  connect(c.OpenXls, &QCheckBox::toggled, this,
          [&boxes](bool AChecked) { boxes.OpenXls = AChecked; });

  // Only the three buttons that start a run or an export go through RunQuery; the file and view
  // buttons use RunCommand.
  connect(c.RunOne, &QPushButton::clicked, this,
          [this] { RunQuery(&frontend::TForm1::Button1Click); });
  connect(c.Run, &QPushButton::clicked, this,
          [this] { RunQuery(&frontend::TForm1::Button2Click); });
  connect(c.CreateXls, &QPushButton::clicked, this,
          [this] { RunQuery(&frontend::TForm1::Button14Click); });
  connect(c.OpenItemsFile, &QPushButton::clicked, this,
          [this] { RunCommand(&frontend::TForm1::Button3Click); });
  connect(c.OpenGeoList, &QPushButton::clicked, this,
          [this] { RunCommand(&frontend::TForm1::Button4Click); });
  connect(c.ViewEdit, &QPushButton::clicked, this,
          [this] { RunCommand(&frontend::TForm1::Button9Click); });
}

void TMainWindow::RefreshView() {
  const TPanelControls& c = FPanel->Controls();
  const frontend::TFormBoxes& boxes = FForm->Boxes();
  ShowText(*c.Geocode, boxes.Geocode);
  ShowText(*c.Items, boxes.Items);
  ShowText(*c.GeoListFile, boxes.GeoListFile);
  ShowText(*c.ItemsFile, boxes.ItemsFile);
  ShowText(*c.OutputFile, boxes.OutputFile);
  // setChecked emits toggled only on a real change, and then the same value is written back into
  // the box.
  c.ShowResult->setChecked(boxes.ShowResult);
  c.OpenXls->setChecked(boxes.OpenXls);
  FGridModel->Refresh();
}

void TMainWindow::RunCommand(THandler AHandler) {
  ((*FForm).*AHandler)();
  RefreshView();
}

void TMainWindow::RunQuery(THandler AHandler) {
  // Disabling comes before the handler, so a click handled while it runs cannot start a second run
  // inside this one.
  SetRunCommandsEnabled(false);
  RunCommand(AHandler);
  FProgress->hide();
  SetRunCommandsEnabled(true);
  // The flag is cleared before close(), which calls closeEvent again; if the form is no longer
  // busy, that call runs FormClose and accepts the close.
  if (FCloseRequested) {
    FCloseRequested = false;
    close();
  }
}

void TMainWindow::SetRunCommandsEnabled(bool AEnabled) {
  const TPanelControls& c = FPanel->Controls();
  c.RunOne->setEnabled(AEnabled);
  c.Run->setEnabled(AEnabled);
  c.CreateXls->setEnabled(AEnabled);
}

void TMainWindow::showEvent(QShowEvent* AEvent) {
  QMainWindow::showEvent(AEvent);
  // FStarted makes FormShow run on the first show only, not again when the window is shown later.
  if (FStarted) return;
  FStarted = true;
  RunCommand(&frontend::TForm1::FormShow);
}

void TMainWindow::closeEvent(QCloseEvent* AEvent) {
  if (FForm->IsBusy()) {
    FCloseRequested = true;
    // Ignoring the event leaves the window open; RunQuery closes it once the run has ended.
    AEvent->ignore();
    return;
  }
  RunCommand(&frontend::TForm1::FormClose);
  AEvent->accept();
}

}  // namespace app
