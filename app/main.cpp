// vexa2: the one window of the census query tool.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include "application_setup.h"
#include "desktop.h"
#include "frontend/download/download_chain.h"
#include "frontend/form_settings.h"
#include "main_window.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // The desktop finds the window's name and icon through its desktop entry, vexa2.desktop.
  QGuiApplication::setDesktopFileName(QStringLiteral("vexa2"));
  app::InstallWindowFont();
  app::TQtDesktop desktop;
  frontend::TDownloadChainOptions downloads;
  // The pause before another attempt at a download keeps the window painting.
  downloads.Pause = [](std::chrono::milliseconds APause) {
    QEventLoop wait;
    QTimer::singleShot(APause, &wait, &QEventLoop::quit);
    wait.exec();
  };
  frontend::TDownloadChain chain(std::move(downloads));
  app::TMainWindow window(app::ApplicationTitle(), frontend::DefaultFormSettings(),
                          chain.Downloader(), desktop);
  window.show();
  return application.exec();
}
