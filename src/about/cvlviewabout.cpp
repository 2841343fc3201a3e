// SPDX-License-Identifier: MIT
#include "about/cvlviewabout.h"

#include "ui_aboutform.h"

#include "about/aboutsettings.h"
#include "about/abouttext.h"
#include "platform/widgets/application.h"
#include "about/cvlhyperlink.h"
#include "about/cvlvieweastereggs.h"
#include "platform/core/conversions.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/windowtraits.h"
#include "about/formlayout.h"
#include "platform/core/guard.h"
#include "platform/widgets/placement.h"
#include "platform/system/versioninfo.h"
#include "platform/system/workarounds.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

constexpr int OkResult = 1;
constexpr int CancelResult = 2;
// A fade is cut short to its end value once it has run longer than this.
constexpr qint64 FadeLimitMs = 300;
constexpr int FadeStep = 3;
// How long the fade-in waits for the window to reach the screen at most.
constexpr int ExposeLimitMs = 1000;
// How often, and how far apart, the keyboard is asked back for the window on
// top when the disabled main window has taken it.
constexpr int HandBackTries = 4;
constexpr int HandBackRetryMs = 250;

// Disables the main window for as long as it lives and enables it again
// however the About box ends, errors included.
class MainFormDisabled
{
public:
    explicit MainFormDisabled(QWidget *form)
        : m_form(form)
    {
        if (m_form) {
            m_form->repaint();
            m_form->setEnabled(false);
        }
    }
    ~MainFormDisabled()
    {
        if (!m_form)
            return;
        m_form->setEnabled(true);
        if (Platform::programEnding())
            return;
        // Windows hands the activation back to the main window when the
        // dialog goes; X11 without a window manager leaves it nowhere.
        if (Workaround::noWindowManagerHandsOverKeyboard() && !QApplication::activeWindow())
            m_form->activateWindow();
    }
    MainFormDisabled(const MainFormDisabled &) = delete;
    MainFormDisabled &operator=(const MainFormDisabled &) = delete;

private:
    QPointer<QWidget> m_form;
};

QWidget *widgetOfWindow(const QWindow *window)
{
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        if (widget->windowHandle() == window)
            return widget;
    }
    return nullptr;
}

} // namespace

TfrmAbout::TfrmAbout(QWidget *parent, TLabelToLinkEventHandlers *links)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmAbout>())
    , m_links(links ? links : LinkHandlers())
{
    ui->setupUi(this);
    // A fixed dialog frame whose only button is the close box, above all windows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());
    Platform::refuseMaximise(this);
    m_aboutPanel = ui->AboutPanel;

    ui->lblSite->setText(AboutSettings::SiteCaption());
    AboutLayout::autoSize(ui->lblSite);
    AboutLayout::autoSize(ui->lblSoftware);

    connect(ui->OKButton, &QPushButton::clicked, this, [this] { Platform::guarded([this] { setModalResult(OkResult); }); });
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow *focusWindow) { Platform::guarded([&] { focusWindowChanged(focusWindow); }); });

    FormCreate();
}

TfrmAbout::~TfrmAbout()
{
    // Destroying the window can move the focus; this half-destroyed object
    // must not hear of it.
    disconnect(qGuiApp, &QGuiApplication::focusWindowChanged, this, nullptr);
    if (m_keyWindow)
        m_keyWindow->removeEventFilter(this);
    FormDestroy();
    // AboutPanel is the dialog's also while a hidden panel is shown in its place.
    if (m_aboutPanel && !m_aboutPanel->parentWidget())
        delete m_aboutPanel.data();
}

void TfrmAbout::setModalResult(int result)
{
    m_modalResult = result;
    if (result != 0 && m_waitLoop)
        m_waitLoop->quit();
}

void TfrmAbout::setAlphaBlendValue(int value)
{
    m_alphaBlendValue = std::clamp(value, Transparent, Opaque);
    if (Platform::windowOpacitySupported())
        setWindowOpacity(qreal(m_alphaBlendValue) / Opaque);
}

void TfrmAbout::Fade(int target)
{
    target = std::clamp(target, Transparent, Opaque);
    // Nothing to see where the platform can't fade a window.
    if (!Platform::windowOpacitySupported()) {
        setAlphaBlendValue(target);
        return;
    }
    QElapsedTimer clock;
    clock.start();
    while (m_alphaBlendValue != target) {
        setAlphaBlendValue(m_alphaBlendValue < target ? std::min(m_alphaBlendValue + FadeStep, target)
                                                      : std::max(m_alphaBlendValue - FadeStep, target));
        repaint();
        if (clock.elapsed() > FadeLimitMs) {
            setAlphaBlendValue(target);
            break;
        }
    }
}

void TfrmAbout::WaitForExposure()
{
    const QWindow *window = windowHandle();
    if (!window || window->isExposed() || !isVisible())
        return;
    // A window that the window manager never maps must not hang the program.
    QEventLoop loop;
    QTimer::singleShot(ExposeLimitMs, &loop, &QEventLoop::quit);
    m_exposeLoop = &loop;
    loop.exec();
    m_exposeLoop = nullptr;
}

void TfrmAbout::WaitForDismissal()
{
    if (m_modalResult != 0)
        return;
    // An event loop of its own sleeps until something happens; timers of the
    // main window tick inside it and deferred deletions are carried out.
    QEventLoop loop;
    m_waitLoop = &loop;
    loop.exec();
    m_waitLoop = nullptr;
}

void TfrmAbout::closeEvent(QCloseEvent *event)
{
    // The close box and Alt+F4 end the wait like any other dismissal; the
    // dialog itself stays until it has faded out. When the program is ending
    // it goes at once: a refused close would keep the program from quitting.
    event->setAccepted(Platform::programEnding());
    Platform::guarded([this] { setModalResult(CancelResult); });
}

void TfrmAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Keys reach the window before any of its controls: the place to look
    // at them first, whichever control (borrowed panels included) has focus.
    QWindow *window = windowHandle();
    if (window && window != m_keyWindow) {
        window->installEventFilter(this);
        m_keyWindow = window;
    }
}

bool TfrmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // The event type first: the window may be half destroyed when its last
    // events arrive.
    if (event->type() == QEvent::Expose && watched == m_keyWindow && m_exposeLoop && m_keyWindow->isExposed())
        m_exposeLoop->quit();
    if (event->type() != QEvent::KeyPress || watched != m_keyWindow)
        return QDialog::eventFilter(watched, event);
    bool handled = false;
    Platform::guarded([&] { handled = previewKey(static_cast<QKeyEvent *>(event)); });
    return handled;
}

bool TfrmAbout::previewKey(QKeyEvent *event)
{
    // Only keys that type a character count; Alt combinations are mnemonics.
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // While a modal box of the program is open the key is not ours.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this)
        return false;

    // The key belongs to the control that has the focus as it is typed.
    QPointer<QObject> receiver = QWidget::keyboardGrabber();
    if (!receiver && m_keyWindow)
        receiver = m_keyWindow->focusObject();

    QChar Key = text.size() == 1 ? text.at(0) : QChar(QChar::ReplacementCharacter);
    const QChar typed = Key;
    FormKeyPress(Key);
    // If that control left with its panel, the key goes nowhere: not to the
    // control the focus has moved on to, which may be the OK button.
    if (const auto *widget = qobject_cast<const QWidget *>(receiver.data()); widget && !widget->isVisible())
        return true;
    if (Key == typed)
        return false;

    // The key was changed: the focused control receives the changed key.
    QKeyEvent changed(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                      event->nativeVirtualKey(), event->nativeModifiers(), QString(Key), event->isAutoRepeat(),
                      quint16(event->count()), event->device());
    if (receiver) {
        QCoreApplication::sendEvent(receiver, &changed);
        event->setAccepted(changed.isAccepted());
    }
    return true;
}

void TfrmAbout::focusWindowChanged(QWindow *focusWindow)
{
    QWindow *own = windowHandle();
    if (!own || !isVisible())
        return;
    if (focusWindow == own) {
        m_wasActive = true;
        return;
    }
    // Another program taking the focus is not a reason to close, nor is a
    // popup menu of one of the dialog's own controls.
    if (!m_wasActive || !focusWindow || focusWindow->type() == Qt::Popup || focusWindow->type() == Qt::ToolTip)
        return;
    // A disabled window cannot become active where this dialog was designed;
    // under X11 a click or a second start can still focus it. That must not
    // end the dialog, and the keyboard comes back to the window on top.
    if (const QWidget *widget = widgetOfWindow(focusWindow);
        Workaround::disabledWindowTakesFocus() && widget && !widget->isEnabled()) {
        QTimer::singleShot(0, this, [this] { handBackKeyboard(HandBackTries); });
        return;
    }
    m_wasActive = false;
    FormDeactivate();
}

void TfrmAbout::handBackKeyboard(int tries)
{
    Platform::guarded([this, tries] {
        QWidget *top = Platform::topWindow();
        if (!top || !isVisible() || m_modalResult != 0 || top->isActiveWindow())
            return;
        // Also out of a minimised state, which a window manager may impose:
        // nothing else would bring it back.
        Platform::bringForward(top);
        // The request carries the time of the last event the program has
        // read, which may still precede the click that activated the
        // disabled window; asked again, it carries a later one.
        if (tries > 1 && Workaround::xfwm4RefusesStaleActivation())
            QTimer::singleShot(HandBackRetryMs, this, [this, tries] { handBackKeyboard(tries - 1); });
    });
}

void TfrmAbout::FormCreate()
{
    m_easterEggsForm = new TEasterEggsForm(nullptr, m_links);
    m_currentPanel = ui->AboutPanel;
}

void TfrmAbout::FormDestroy()
{
    // Released, not deleted: its panels are destroyed once the events pending
    // now have been handled, after ShowAbout has returned.
    if (m_easterEggsForm)
        m_easterEggsForm->deleteLater();
}

void TfrmAbout::FormDeactivate()
{
    setModalResult(CancelResult);
}

void TfrmAbout::FormKeyPress(QChar &Key)
{
    if (Key >= QLatin1Char('a') && Key <= QLatin1Char('z'))
        Key = QChar(Key.unicode() - ('a' - 'A'));
    if (Key >= QLatin1Char('A') && Key <= QLatin1Char('Z')) {
        m_easterEggsKey += Key;
    } else {
        m_easterEggsKey.clear();
        showPanel(m_aboutPanel);
    }
    if (m_easterEggsKey.size() > 2)
        ShowEasterEgg();
}

void TfrmAbout::ShowEasterEgg()
{
    if (!m_easterEggsForm)
        return;
    const QString wanted = m_easterEggsKey + QStringLiteral("PANEL");
    const QList<QWidget *> components = m_easterEggsForm->Components();
    for (QWidget *component : components) {
        if (containerKind(component) == ContainerKind::Panel && asciiUpper(component->objectName()) == wanted) {
            showPanel(qobject_cast<QFrame *>(component));
            m_easterEggsKey.clear();
            return;
        }
    }
}

void TfrmAbout::showPanel(QFrame *panel)
{
    // Moved, not copied: the panel leaves its old place, the current one
    // leaves HostPanel and is left without a parent.
    if (m_currentPanel)
        m_currentPanel->setParent(nullptr);
    m_currentPanel = panel;
    if (panel) {
        ui->HostPanel->layout()->addWidget(panel);
        panel->show();
    }
}

void TfrmAbout::FillInfo(const QString &title, int StartYear)
{
    ui->CopyrightLabel->setText(AboutText::copyrightText(StartYear, QDate::currentDate().year()));

    ui->ProductName->setText(title);
    QFont productFont = ui->ProductName->font();
    productFont.setPointSize(AboutText::productNamePointSize(title));
    ui->ProductName->setFont(productFont);

    ui->Version->setText(AboutText::versionText(Platform::executableVersion()));
    AboutLayout::autoSize(ui->Version);
    // Beside the product name, bottom edges in line.
    ui->Version->move(ui->ProductName->x() + ui->ProductName->width() + 8,
                      ui->ProductName->y() + ui->ProductName->height() - ui->Version->height());

    UrlAppName = AboutText::urlAppName(title);
    ui->lblEmail->setText(AboutText::mailCaption(UrlAppName));
    AboutLayout::autoSize(ui->lblEmail);

    LabelToLink(ui->lblEmail, QStringLiteral("mailto:") + ui->lblEmail->text(), m_links);
    LabelToLink(ui->lblSite, AboutSettings::SiteUrl(), m_links);
    LabelToLink(ui->lblSoftware, AboutSettings::SoftwareUrl(), m_links);

    if (m_easterEggsForm)
        m_easterEggsForm->FillInfo(AboutSettings::SiteUrl(), AboutSettings::SoftwareUrl(), UrlAppName);
}

void ShowAbout(QWidget *mainForm, int StartYear, TLabelToLinkEventHandlers *links)
{
    const MainFormDisabled mainFormDisabled(mainForm);
    const auto frmAbout = std::make_unique<TfrmAbout>(nullptr, links);
    frmAbout->FillInfo(Platform::applicationTitle(), StartYear);

    frmAbout->setAlphaBlendValue(TfrmAbout::Transparent);
    // On the monitor the game is on, placed before the native window exists.
    Platform::centreOnScreenOf(frmAbout.get(), mainForm);
    if (mainForm && Workaround::staysOnTopIgnored()) {
        // Kept above the game by compositors that know nothing of staying on top.
        frmAbout->winId();
        frmAbout->windowHandle()->setTransientParent(mainForm->windowHandle());
    }
    frmAbout->show();
    frmAbout->raise();
    frmAbout->activateWindow();

    // Steps made before the window is on the screen are never seen.
    frmAbout->WaitForExposure();
    frmAbout->Fade(TfrmAbout::Opaque);
    frmAbout->WaitForDismissal();
    // The program is ending: no fade keeps it waiting.
    if (!Platform::programEnding())
        frmAbout->Fade(TfrmAbout::Transparent);
    frmAbout->hide();
}
