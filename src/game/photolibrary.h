// SPDX-License-Identifier: MIT
#pragma once

#include "game/gamerules.h"

#include <QByteArray>
#include <QFuture>
#include <QFutureWatcher>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

// The player's own photos: a folder (or a few files) looked through, six
// different photos picked for every deal and turned into cards, all off the
// GUI thread.
namespace Photos {

inline constexpr int CardSide = 315;    // like the built-in pictures
inline constexpr int SmallestSide = 32; // anything smaller is no photo

struct PhotoFile
{
    QString path;
    qint64 size = 0;
    // Another file of the same size is in the listing: only then is the
    // content compared, so that a copy counts as the same photo.
    bool sizeShared = false;
};

struct Listing
{
    QList<PhotoFile> files;
    // Set when a folder is gone or cannot be read; the listing is then empty.
    QString error;
};

// Every picture file under paths: folders are looked through with their
// sub-folders, hidden folders and files are left out, and a folder reached a
// second time (through a link) is looked through once. Stops early, with
// what it has, when cancelled becomes true.
Listing listPhotos(const QStringList &paths, const std::atomic_bool *cancelled = nullptr);

// One file made into a card: the picture the right way up (EXIF), its centre
// square, transparent parts on white, CardSide pixels square. A file that
// cannot be used leaves card null and says why in failure.
struct Card
{
    QImage card;
    QString failure;
    QByteArray contentKey; // equal for files of equal content
};
Card prepareCard(const PhotoFile &file);

// What trying one file gave: usable or not, and its content key.
struct Attempt
{
    bool usable = false;
    QByteArray contentKey;
};

// The six files of a deal, as indices into the listing: each usable, no two
// of the same content, none of the previous deal's contents while enough
// others are usable. tryFiles prepares a batch of files (in parallel, as it
// likes) and says how each went. When fewer than six usable photos exist,
// chosen holds all there are. unusable collects the files that failed, so
// that the next deal does not try them again.
struct Pick
{
    QList<int> chosen;
    QList<QByteArray> keys;
    QList<int> unusable;
};
using TryFiles = std::function<QList<Attempt>(const QList<int> &files)>;
Pick pickDeal(int fileCount, const QSet<int> &knownUnusable, const QSet<QByteArray> &previousKeys, std::uint64_t seed,
              const TryFiles &tryFiles, const std::atomic_bool *cancelled = nullptr);

// Whether a file's name says it is a picture Qt's readers can read.
bool isPicturePath(const QString &path);

// What a folder or file list is called in messages.
QString displayName(const QStringList &paths);

// A deal's cards and their names (file names without extension).
struct Deal
{
    QList<QImage> cards;
    QStringList names;
    QString error; // set instead of cards when the source cannot give a deal
};

// Prepares deals from one source in the background. Progress and results
// arrive on the GUI thread; a newer request, a new source or the end of the
// library cancel the work in flight, whose result is then never delivered.
class PhotoLibrary : public QObject
{
    Q_OBJECT

public:
    explicit PhotoLibrary(QObject *parent = nullptr);
    ~PhotoLibrary() override;

    void setSource(const QStringList &paths);
    QStringList source() const { return m_source; }

    void requestDeal();
    void cancel();
    bool busy() const { return m_watcher.isRunning(); }

    struct Result;

Q_SIGNALS:
    // done of total photos prepared; total is 0 while the folder is looked through.
    void progress(int done, int total);
    void dealReady(const Photos::Deal &deal);

private:
    void finished();

    // A job waits for its decodes, and Qt's smooth scaling inside them waits
    // for the shared pool: so the jobs must not take the shared pool's
    // threads (a one-core machine has only one).
    QThreadPool m_jobs;
    QStringList m_source;
    std::shared_ptr<const Listing> m_listing;
    QSet<int> m_unusable;
    QSet<QByteArray> m_previousKeys;
    std::shared_ptr<std::atomic_bool> m_cancelled;
    QFutureWatcher<std::shared_ptr<Result>> m_watcher;
    // Cancelled work may still be finishing its file; the end waits for it.
    QList<QFuture<std::shared_ptr<Result>>> m_running;
};

} // namespace Photos
