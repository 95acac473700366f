/*
 * Builds the fixed-width left panel of the main window as three group boxes stacked in one
 * vertical layout, filled with buttons, check boxes and labelled edit boxes by small helpers. Each
 * helper creates its widget, gives it an object name and adds it to a group's layout, which makes
 * the group box its Qt parent. The constructor keeps the returned pointers in FControls, through
 * which the window later binds the widgets to the form and enables or disables them.
 */
#include "control_panel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/form_defaults.h"
#include "window_texts.h"

namespace app {

namespace {

// Returns the group's inner layout rather than the box, because every caller only adds widgets to
// it; the box is parented by APanel's widget once it is added.
QVBoxLayout* AddGroup(QVBoxLayout& APanel, const char* ATitle) {
  auto* group = new QGroupBox(QString::fromUtf8(ATitle));
  auto* layout = new QVBoxLayout(group);
  layout->setSpacing(4);
  APanel.addWidget(group);
  return layout;
}

QPushButton* AddButton(QVBoxLayout& AGroup, const char* ACaption, const char* AName) {
  auto* button = new QPushButton(QString::fromUtf8(ACaption));
  // The object name identifies the control independently of its caption, which two buttons here
  // share.
  button->setObjectName(QString::fromUtf8(AName));
  AGroup.addWidget(button);
  return button;
}

QCheckBox* AddCheckBox(QVBoxLayout& AGroup, const char* ACaption, const char* AName) {
  auto* check = new QCheckBox(QString::fromUtf8(ACaption));
  check->setObjectName(QString::fromUtf8(AName));
  AGroup.addWidget(check);
  return check;
}

// An edit box with its label above it.
QLineEdit* AddLabeledEdit(QVBoxLayout& AGroup, const char* ALabel, const char* AName) {
  auto* label = new QLabel(QString::fromUtf8(ALabel));
  label->setWordWrap(true);  // the longest labels are wider than the panel
  auto* edit = new QLineEdit;
  edit->setObjectName(QString::fromUtf8(AName));
  // With the edit as its buddy, the label's shortcut key moves focus to the edit.
  label->setBuddy(edit);
  // A small gap keeps a label from sitting directly against the widget above it.
  AGroup.addSpacing(2);
  AGroup.addWidget(label);
  AGroup.addWidget(edit);
  return edit;
}

}  // namespace

TControlPanel::TControlPanel(QWidget* AParent) : QWidget(AParent) {
  setObjectName(QStringLiteral("controlPanel"));
  // The width never changes, so in the main window's layout the grid takes all the width left
  // over.
  setFixedWidth(kWidth);
  auto* panel = new QVBoxLayout(this);
  panel->setContentsMargins(4, 4, 4, 4);
  TPanelControls& c = FControls;

  QVBoxLayout* getOne = AddGroup(*panel, kGetOneGroup);
  c.RunOne = AddButton(*getOne, kRunOneButton, "runOneButton");
  c.Geocode = AddLabeledEdit(*getOne, kGeocodeLabel, "geocodeEdit");
  c.Geocode->setToolTip(QString::fromUtf8(frontend::kGeocodeHint));
  c.Items = AddLabeledEdit(*getOne, kItemsLabel, "itemsEdit");

  QVBoxLayout* runFromFile = AddGroup(*panel, kRunFromFileGroup);
  c.Run = AddButton(*runFromFile, kRunButton, "runButton");
  c.ShowResult = AddCheckBox(*runFromFile, kShowResultCheck, "showResultCheck");
  // kOpenButton is used again for openItemsFileButton; only the object names tell the two apart.
  c.OpenGeoList = AddButton(*runFromFile, kOpenButton, "openGeoListButton");
  c.GeoListFile = AddLabeledEdit(*runFromFile, kGeoListLabel, "geoListFileEdit");
  c.CreateXls = AddButton(*runFromFile, kCreateXlsButton, "createXlsButton");
  c.OpenXls = AddCheckBox(*runFromFile, kOpenXlsCheck, "openXlsCheck");

  QVBoxLayout* files = AddGroup(*panel, kFilesGroup);
  c.OpenItemsFile = AddButton(*files, kOpenButton, "openItemsFileButton");
  c.ItemsFile = AddLabeledEdit(*files, kItemsFileLabel, "itemsFileEdit");
  c.ViewEdit = AddButton(*files, kViewEditButton, "viewEditButton");
  c.ViewEdit->setToolTip(QString::fromUtf8(kViewEditHint));
  c.OutputFile = AddLabeledEdit(*files, kOutputFileLabel, "outputFileEdit");

  // The stretch after the last group keeps the groups at the top when the panel is taller than
  // they are.
  panel->addStretch(1);
}

}  // namespace app
