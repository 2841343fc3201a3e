// SPDX-License-Identifier: MIT
#include "game/photochoice.h"

#include "platform/widgets/dialogs.h"
#include "platform/widgets/statusbar.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Kept beside the Top 10 file, in a file of its own.
const QString PathsKey = QStringLiteral("Photos/Paths");
// Stays in the file when the paths are removed, so the folder dialog still opens at the last place
// after a return to the built-in pictures.
const QString LastFolderKey = QStringLiteral("Photos/LastFolder");

// A quick preparation shows nothing more than the status bar's text.
constexpr int BusyDelay = 300;

} // namespace

PhotoChoice::PhotoChoice(QWidget *board, Platform::StatusBar *statusBar, QAction *ownItem, QAction *builtInItem,
                         QObject *parent)
    : QObject(parent)
    , m_ownItem(ownItem)
    , m_builtInItem(builtInItem)
    , m_statusBar(statusBar)
    , m_board(board)
    , m_busyDelay(new QTimer(this))
{
    m_ownItem->setCheckable(true);
    m_builtInItem->setCheckable(true);
    m_busyDelay->setSingleShot(true);
    m_busyDelay->setInterval(BusyDelay);
    // prepareDeal creates the panel before it starts this timer, so m_busy is set here. The place
    // is worked out when the panel opens: 280 wide on a board of 470 it starts at (470 - 280) / 2
    // = 95.
    connect(m_busyDelay, &QTimer::timeout, this, [this] {
        m_busy->adjustSize();
        m_busy->move((m_board->width() - m_busy->width()) / 2, (m_board->height() - m_busy->height()) / 2);
        m_busy->raise();
        m_busy->show();
    });
    connect(&m_library, &Photos::PhotoLibrary::progress, this, &PhotoChoice::showProgress);
    connect(&m_library, &Photos::PhotoLibrary::dealReady, this, &PhotoChoice::handleDeal);
    updateItems();
}

void PhotoChoice::createBusyPanel()
{
    // Made when first needed: a game of the built-in pictures never shows it.
    if (m_busy)
        return;
    // Child of the board, which deletes it. m_busy, m_busyText and m_busyBar are set together, so
    // one test of m_busy stands for all three.
    m_busy = new QFrame(m_board);
    m_busy->setObjectName(QStringLiteral("PhotoBusy"));
    m_busy->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_busy->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(m_busy);
    m_busyText = new QLabel(m_busy);
    m_busyText->setWordWrap(true);
    m_busyText->setAlignment(Qt::AlignCenter);
    m_busyBar = new QProgressBar(m_busy);
    m_busyBar->setTextVisible(false);
    layout->addWidget(m_busyText);
    layout->addWidget(m_busyBar);
    // With the width fixed, the wrapped text can only grow downwards, and adjustSize finds the
    // height before the panel is shown.
    m_busy->setFixedWidth(280);
    m_busy->hide();
}

QString PhotoChoice::settingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Corvane/TwinGlimpse.ini");
}

bool PhotoChoice::preparing() const
{
    return m_library.busy();
}

// Nothing is written back and nothing is emitted when no paths are kept. Whether the kept paths
// still exist shows only when a deal is prepared.
void PhotoChoice::restore()
{
    const QSettings settings(settingsPath(), QSettings::IniFormat);
    m_lastFolder = settings.value(LastFolderKey).toString();
    const QStringList paths = settings.value(PathsKey).toStringList();
    if (!paths.isEmpty()) {
        apply(paths);
        m_restored = true;
    }
}

void PhotoChoice::choose(const QStringList &paths)
{
    // Made absolute because the paths are kept: a relative one would mean another place when the
    // next run starts in a different folder.
    QStringList absolute;
    for (const QString &path : paths)
        absolute.append(QFileInfo(path).absoluteFilePath());
    // A folder is remembered itself, a file by the folder it lies in. Only the first path counts.
    if (!absolute.isEmpty())
        m_lastFolder = QFileInfo(absolute.first()).isDir() ? absolute.first() : QFileInfo(absolute.first()).absolutePath();
    m_restored = false;
    apply(absolute);
    save();
}

void PhotoChoice::chooseFolder()
{
    const QString start = m_lastFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)
                                                 : m_lastFolder;
    const QString folder = Platform::dialogs().chooseFolder(tr("Kies een map met foto's"), start);
    if (folder.isEmpty()) {
        updateItems(); // the item's own click toggled its check
        return;
    }
    choose({folder});
}

void PhotoChoice::chooseBuiltIn()
{
    m_restored = false;
    apply({});
    save();
}

// The shared way to change the source. m_paths goes first because updateItems reads it through
// ownPhotos(). setSource cancels a preparation under way, whose deal then never arrives, so
// finishPreparing has to take down its note here.
void PhotoChoice::apply(const QStringList &paths)
{
    m_paths = paths;
    m_library.setSource(paths);
    finishPreparing();
    updateItems();
    if (m_paths.isEmpty())
        Q_EMIT usingBuiltIn();
    Q_EMIT choiceChanged();
}

void PhotoChoice::save() const
{
    QSettings settings(settingsPath(), QSettings::IniFormat);
    if (m_paths.isEmpty())
        settings.remove(PathsKey);
    else
        settings.setValue(PathsKey, m_paths);
    if (!m_lastFolder.isEmpty())
        settings.setValue(LastFolderKey, m_lastFolder);
}

// Sets both checks from m_paths, whatever the click on a checkable item did to them.
void PhotoChoice::updateItems()
{
    m_ownItem->setChecked(ownPhotos());
    m_builtInItem->setChecked(!ownPhotos());
    m_ownItem->setToolTip(ownPhotos() ? Photos::displayName(m_paths) : QString());
}

void PhotoChoice::prepareDeal()
{
    if (!ownPhotos())
        return;
    m_statusBar->showMessage(tr("Foto's laden…"));
    createBusyPanel();
    m_busyText->setText(tr("De foto's uit %1 worden klaargemaakt…").arg(Photos::displayName(m_paths)));
    // An empty range makes the bar show plain activity until showProgress brings a total.
    m_busyBar->setRange(0, 0);
    m_busyDelay->start();
    m_library.requestDeal();
}

void PhotoChoice::showProgress(int done, int total)
{
    if (!m_busyBar)
        return;
    m_busyBar->setRange(0, total);
    m_busyBar->setValue(done);
}

void PhotoChoice::finishPreparing()
{
    // Stopped first, or a preparation that ends within the delay would still open the panel
    // afterwards.
    m_busyDelay->stop();
    if (m_busy)
        m_busy->hide();
    m_statusBar->showMessage(QString());
}

void PhotoChoice::handleDeal(const Photos::Deal &deal)
{
    finishPreparing();
    if (deal.error.isEmpty()) {
        Q_EMIT dealReady(deal);
        return;
    }
    // The choice is emptied before the message opens, so ownPhotos() is already false for whatever
    // runs in the box's event loop. m_paths is changed directly, without apply, which would emit
    // choiceChanged.
    m_paths.clear();
    // deal stays valid through this: PhotoLibrary::finished holds the result it belongs to until
    // the signal returns.
    m_library.setSource({});
    updateItems();
    // A kept folder that failed at start stays kept: a stick that is back
    // next time plays again. A folder just chosen that failed is not kept.
    if (!m_restored)
        save();
    const QString text = deal.error + QStringLiteral("\n\n") + tr("Het spel gebruikt de ingebouwde foto's.");
    // A quit from outside may end the message: then no game follows it.
    if (Platform::showBox([&] { Platform::dialogs().information(text); }))
        Q_EMIT usingBuiltIn();
}

// Links to the web and files without a picture's suffix are passed over, so the list can be empty.
// Files are judged by name alone; their content is first looked at when a deal is prepared.
QStringList PhotoChoice::droppedPaths(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        const QFileInfo info(path);
        if (info.isDir() || (info.isFile() && Photos::isPicturePath(path)))
            paths.append(path);
    }
    return paths;
}
