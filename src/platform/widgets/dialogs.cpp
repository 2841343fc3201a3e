// SPDX-License-Identifier: MIT
#include "platform/widgets/dialogs.h"

#include "platform/core/guard.h"

#include "platform/widgets/accessibility.h"
#include "platform/widgets/application.h"
#include "platform/widgets/windowtraits.h"
#include "platform/system/workarounds.h"
#include "platform/widgets/placement.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace Platform {

namespace {
DialogProvider *g_provider = nullptr;

// Whatever links the boxes shows the guard's errors in the default error box.
[[maybe_unused]] const bool errorBoxInstalled = [] {
    setErrorReporter([](const QString &message) { dialogs().error(message); });
    return true;
}();

// Room in a title bar for the window manager's icon and its three buttons,
// and for the space around the title.
constexpr int TitleBarButtons = 4;
constexpr int TitleMargins = 24;

QString boxTitle()
{
    const QString name = applicationTitle();
    return name.isEmpty() ? QCoreApplication::applicationName() : name;
}

// Qt's own title bar (Workaround::qtDrawsOwnTitleBar) draws the title 14
// pixels high, but centres it over the whole width by its width in the
// application's font, and cuts it where its three buttons of 18 pixels with
// their spacing begin, 77 pixels from the right.
constexpr int DrawnTitlePixels = 14;
constexpr int DrawnTitleButtons = 77;

// The width at which the title bar shows `title` in full beside its buttons:
// a window manager's, which draws titles in bold, or Qt's own.
int widthForTitle(const QWidget &box, const QString &title)
{
    QFont font = box.font();
    font.setBold(true);
    int width = QFontMetrics(font).horizontalAdvance(title)
        + TitleBarButtons * box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box) + TitleMargins;
    if (Workaround::qtDrawsOwnTitleBar()) {
        QFont drawn = QGuiApplication::font();
        drawn.setPixelSize(DrawnTitlePixels);
        const int drawnWidth = QFontMetrics(drawn).horizontalAdvance(title);
        const int centredWidth = QFontMetrics(QGuiApplication::font()).horizontalAdvance(title);
        // (width - centredWidth) / 2 + drawnWidth <= width - DrawnTitleButtons
        width = std::max(width, 2 * drawnWidth - centredWidth + 2 * DrawnTitleButtons);
    }
    return width;
}

bool isShown(const QWidget *window)
{
    return window && window->isVisible() && window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip;
}

void showMessage(QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, boxTitle(), text, QMessageBox::Ok, topWindow());
    // It sizes itself, with equal minimum and maximum.
    refuseMaximise(&box);
    if (const QString readable = readableText(text); readable != text) {
        if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
            label->setAccessibleName(readable);
    }
    // A message box sizes itself to its text; a short one would leave no
    // room for its title. Its width follows its layout's.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        grid->addItem(new QSpacerItem(widthForTitle(box, box.windowTitle()), 0, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.exec();
}
} // namespace

QWidget *topWindow()
{
    if (QWidget *modal = QApplication::activeModalWidget(); isShown(modal))
        return modal;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (isShown(window) && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return window;
    }
    if (QWidget *active = QApplication::activeWindow(); isShown(active))
        return active;
    QWidget *main = mainForm();
    return isShown(main) ? main : nullptr;
}

void bringForward(QWidget *window)
{
    if (window->windowState() & Qt::WindowMinimized)
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

DialogProvider &dialogs()
{
    static WidgetDialogProvider real;
    return g_provider ? *g_provider : real;
}

void setDialogProvider(DialogProvider *provider)
{
    g_provider = provider;
}

void WidgetDialogProvider::information(const QString &text)
{
    showMessage(QMessageBox::Information, text);
}

QString WidgetDialogProvider::inputBox(const QString &caption, const QString &prompt, const QString &defaultText)
{
    QDialog box(topWindow());
    box.setWindowTitle(caption);
    box.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *layout = new QVBoxLayout(&box);
    auto *label = new QLabel(prompt, &box);
    auto *edit = new QLineEdit(defaultText, &box);
    edit->setMaxLength(InputBoxMaxLength);
    edit->setMinimumWidth(260);
    label->setBuddy(edit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    box.setMinimumWidth(widthForTitle(box, caption));
    box.adjustSize();
    box.setFixedSize(box.size());
    refuseMaximise(&box);
    centreWindow(&box);
    return box.exec() == QDialog::Accepted ? edit->text() : defaultText;
}

void WidgetDialogProvider::error(const QString &message)
{
    showMessage(QMessageBox::Critical, message);
}

int WidgetDialogProvider::execModal(QDialog *dialog)
{
    // A window without a parent still has to open above the window on top
    // now, and the window manager stacks it there only if it is told.
    if (!dialog->parentWidget()) {
        QWidget *top = topWindow();
        dialog->winId();
        dialog->windowHandle()->setTransientParent(top && top != dialog ? top->windowHandle() : nullptr);
    }
    return dialog->exec();
}

QString WidgetDialogProvider::chooseFolder(const QString &caption, const QString &start)
{
    return QFileDialog::getExistingDirectory(topWindow(), caption, start);
}

} // namespace Platform
