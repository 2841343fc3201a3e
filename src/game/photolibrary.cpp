// SPDX-License-Identifier: MIT
#include "game/photolibrary.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QPromise>
#include <QRandomGenerator>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <exception>
#include <random>

namespace Photos {

namespace {

// A null pointer means the work cannot be cancelled. Relaxed order is enough, since the flag
// guards no other data; a worker may merely notice it a little later.
bool isCancelled(const std::atomic_bool *cancelled)
{
    return cancelled && cancelled->load(std::memory_order_relaxed);
}

// Built at the first call from the formats this Qt installation can read, in lower case. C++ makes
// the initialisation of a local static thread-safe, so the listing job and the GUI thread may both
// come here.
const QSet<QString> &pictureSuffixes()
{
    static const QSet<QString> suffixes = [] {
        QSet<QString> set;
        const QList<QByteArray> formats = QImageReader::supportedImageFormats();
        for (const QByteArray &format : formats)
            set.insert(QString::fromLatin1(format).toLower());
        return set;
    }();
    return suffixes;
}

// Goes by the last suffix only: "a.b.JPG" counts as "jpg". The content is not looked at.
bool isPictureName(const QFileInfo &info)
{
    return pictureSuffixes().contains(info.suffix().toLower());
}


QByteArray sizeKey(qint64 size)
{
    return "size:" + QByteArray::number(size);
}

// The centre square of picture, side pixels square, for readers that could
// not cut and scale while decoding.
QImage centreSquare(const QImage &picture, int side)
{
    const int shorter = std::min(picture.width(), picture.height());
    // Of a 640 by 480 picture the shorter side is 480, so the cut starts at (80, 0) and drops 80
    // pixels on the left and on the right.
    const QImage square =
        picture.copy((picture.width() - shorter) / 2, (picture.height() - shorter) / 2, shorter, shorter);
    return square.size() == QSize(side, side)
        ? square
        : square.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Qt's JPEG reader fills a cut-off photo up with grey and calls it a
// success; a whole JPEG ends with its end marker, which cannot occur inside
// the coded data, close to the end of the file.
bool isCutOffJpeg(QIODevice &device)
{
    // peek leaves the position where it was, so any other format goes on to the reader untouched.
    if (!device.peek(3).startsWith("\xff\xd8\xff"))
        return false;
    constexpr qint64 Tail = 16 * 1024;
    const qint64 size = device.size();
    // A file shorter than the tail is searched from its start. The seek back to 0 below is needed
    // because the image reader uses the same device next.
    if (!device.seek(std::max<qint64>(0, size - Tail)))
        return true;
    const bool complete = device.read(Tail).contains("\xff\xd9");
    device.seek(0);
    return !complete;
}

QImage onWhite(const QImage &picture)
{
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
    // The target has no alpha, so the picture is painted over white; transparent parts then show
    // as white on the card.
    QImage card(picture.size(), QImage::Format_RGB32);
    card.fill(Qt::white);
    QPainter painter(&card);
    painter.drawImage(0, 0, picture);
    return card;
}

} // namespace

// Walks each path and collects the picture files. An error text keeps its %1 open for requestDeal
// to fill in. When cancelled it returns what it has so far, which requestDeal then drops.
Listing listPhotos(const QStringList &paths, const std::atomic_bool *cancelled)
{
    Listing listing;
    QSet<QString> seenFolders;
    QSet<QString> seenFiles;
    const auto addFile = [&](const QFileInfo &info) {
        if (!isPictureName(info))
            return;
        // Compared by canonical path, so a file dropped twice or reached through a link as well is
        // listed once. The canonical path is empty for a link that leads nowhere.
        const QString canonical = info.canonicalFilePath();
        if (canonical.isEmpty() || seenFiles.contains(canonical))
            return;
        seenFiles.insert(canonical);
        listing.files.append({info.filePath(), info.size(), false});
    };

    for (const QString &path : paths) {
        const QFileInfo root(path);
        // One path that is gone fails the whole choice, even when the others have pictures.
        if (!root.exists()) {
            listing.error = QCoreApplication::translate("Photos", "%1 is niet (meer) te vinden.");
            listing.files.clear();
            return listing;
        }
        if (!root.isDir()) {
            // Not a pipe or a device, which could block the reading for ever.
            if (root.isFile())
                addFile(root);
            continue;
        }
        if (!root.isReadable() || !root.isExecutable()) {
            listing.error = QCoreApplication::translate("Photos", "%1 kan niet gelezen worden.");
            listing.files.clear();
            return listing;
        }
        // A stack in place of recursion, so deep folder trees do not use up the thread's own
        // stack. seenFolders is shared by all paths, so a folder given along with its parent is
        // not read twice.
        QStringList folders{root.filePath()};
        while (!folders.isEmpty() && !isCancelled(cancelled)) {
            const QString folder = folders.takeLast();
            const QString canonical = QFileInfo(folder).canonicalFilePath();
            // A link back up the tree would otherwise lead round for ever.
            if (canonical.isEmpty() || seenFolders.contains(canonical))
                continue;
            seenFolders.insert(canonical);
            // Hidden entries are left out, as file managers do.
            const QFileInfoList entries =
                QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
            for (const QFileInfo &entry : entries) {
                if (entry.isDir())
                    folders.append(entry.filePath());
                else
                    addFile(entry);
            }
        }
    }

    // Marks the files whose size occurs more than once, the only ones prepareCard has to hash. Of
    // sizes 100, 100 and 250 the first two are marked and the third is not.
    QHash<qint64, int> sizes;
    for (const PhotoFile &file : std::as_const(listing.files))
        ++sizes[file.size];
    for (PhotoFile &file : listing.files)
        file.sizeShared = sizes.value(file.size) > 1;
    return listing;
}

// Runs on the decoder threads and touches only its argument and locals. A failure leaves the card
// null, which makes the file unusable for the deal.
Card prepareCard(const PhotoFile &file)
{
    Card result;
    // Far beyond any photo; a file this large is not read into memory.
    constexpr qint64 LargestFile = 256 * 1024 * 1024;
    if (file.size > LargestFile) {
        result.failure = QCoreApplication::translate("Photos", "te groot");
        return result;
    }
    QFile device(file.path);
    if (!device.open(QIODevice::ReadOnly)) {
        result.failure = device.errorString();
        return result;
    }
    // The reader does not own its device, so the file and the buffer are declared before it and
    // outlive it.
    QBuffer buffer;
    QImageReader reader;
    if (file.sizeShared) {
        // Only files of one size can be copies; their content decides.
        const QByteArray bytes = device.readAll();
        // The key is the size, then the raw SHA-1 digest, so equal files get equal keys whatever
        // their names. A file with a size of its own gets just "size:250", without being read for
        // it.
        result.contentKey = sizeKey(bytes.size()) + ':' + QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
    } else {
        result.contentKey = sizeKey(file.size);
        reader.setDevice(&device);
    }
    if (isCutOffJpeg(*reader.device())) {
        result.failure = QCoreApplication::translate("Photos", "afgebroken");
        return result;
    }
    reader.setAutoTransform(true);

    // The size as stored: turning the picture upright later maps the centre
    // square onto the centre square, so the cut can be made before.
    const QSize stored = reader.size();
    if (stored.isValid()) {
        if (stored.width() < SmallestSide || stored.height() < SmallestSide) {
            result.failure = QCoreApplication::translate("Photos", "te klein");
            return result;
        }
        // Scaled while decoding (a JPEG at a fraction of its size), so a
        // large photo never needs its full size in memory.
        const qreal scale = qreal(CardSide) / std::min(stored.width(), stored.height());
        // If CardSide were 300, a 4000 by 3000 picture would get scale 0.1, become 400 by 300 and
        // be clipped from (50, 0). The max keeps rounding from making a side shorter than the
        // clip.
        const QSize scaled(std::max(CardSide, qRound(stored.width() * scale)),
                           std::max(CardSide, qRound(stored.height() * scale)));
        reader.setScaledSize(scaled);
        reader.setScaledClipRect(
            QRect((scaled.width() - CardSide) / 2, (scaled.height() - CardSide) / 2, CardSide, CardSide));
    }
    QImage picture = reader.read();
    if (picture.isNull()) {
        result.failure = reader.errorString();
        if (result.failure.isEmpty())
            result.failure = QCoreApplication::translate("Photos", "onleesbaar");
        return result;
    }
    // For readers that could not tell the size beforehand, so the test above was passed over.
    if (picture.width() < SmallestSide || picture.height() < SmallestSide) {
        result.failure = QCoreApplication::translate("Photos", "te klein");
        return result;
    }
    if (picture.size() != QSize(CardSide, CardSide))
        picture = centreSquare(picture, CardSide);
    result.card = onWhite(picture);
    return result;
}

// Shuffles the usable indexes and tries them in batches until six different photos are found.
// Those of the previous deal are set aside as spares. The result may hold fewer than six;
// requestDeal turns that into an error.
Pick pickDeal(int fileCount, const QSet<int> &knownUnusable, const QSet<QByteArray> &previousKeys, std::uint64_t seed,
              const TryFiles &tryFiles, const std::atomic_bool *cancelled)
{
    std::mt19937_64 generator(seed);
    QList<int> order;
    for (int i = 0; i < fileCount; ++i) {
        if (!knownUnusable.contains(i))
            order.append(i);
    }
    std::shuffle(order.begin(), order.end(), generator);

    Pick pick;
    QSet<QByteArray> taken;
    QList<std::pair<int, QByteArray>> spares; // the previous deal's photos, usable
    qsizetype next = 0;
    while (pick.chosen.size() < GameRules::PictureCount && next < order.size() && !isCancelled(cancelled)) {
        // Only as many as are still missing: if two of the first six cannot be read and one is a
        // copy, the next batch has three. Spares do not count, so all other files are tried before
        // one is used.
        const QList<int> batch = order.mid(next, GameRules::PictureCount - pick.chosen.size());
        next += batch.size();
        const QList<Attempt> attempts = tryFiles(batch);
        Q_ASSERT(attempts.size() == batch.size());
        for (qsizetype i = 0; i < batch.size(); ++i) {
            const Attempt &attempt = attempts.at(i);
            if (!attempt.usable) {
                // After a cancel an attempt says nothing about its file, but then requestDeal
                // drops the whole pick, so the file is not remembered as unusable.
                pick.unusable.append(batch.at(i));
            } else if (taken.contains(attempt.contentKey)) {
                continue; // a copy of a photo already dealt
            } else if (previousKeys.contains(attempt.contentKey)) {
                // Taken as well, or a copy of this photo could become a second spare and the deal
                // would show it twice.
                taken.insert(attempt.contentKey);
                spares.append({batch.at(i), attempt.contentKey});
            } else if (pick.chosen.size() < GameRules::PictureCount) {
                taken.insert(attempt.contentKey);
                pick.chosen.append(batch.at(i));
                pick.keys.append(attempt.contentKey);
            }
        }
    }
    // Too few others: the previous deal's photos fill the deal up.
    for (const auto &[file, key] : std::as_const(spares)) {
        if (pick.chosen.size() == GameRules::PictureCount)
            break;
        pick.chosen.append(file);
        pick.keys.append(key);
    }
    return pick;
}

bool isPicturePath(const QString &path)
{
    return isPictureName(QFileInfo(path));
}

QString displayName(const QStringList &paths)
{
    if (paths.size() == 1)
        return QDir::toNativeSeparators(paths.first());
    // Files dropped together: named by the folder of the first.
    const QString folder = paths.isEmpty() ? QString() : QFileInfo(paths.first()).absolutePath();
    // Both values go into one arg call, so a %1 or %2 in a folder's name is not taken for a place
    // to fill.
    return QCoreApplication::translate("Photos", "%1 bestanden uit %2")
        .arg(QString::number(paths.size()), QDir::toNativeSeparators(folder));
}

// What a job hands to the GUI thread: the listing to keep for later deals, the pick with its
// unusable files and keys, and the deal itself. It is passed by shared pointer, so copies of the
// future share one result.
struct PhotoLibrary::Result
{
    std::shared_ptr<const Listing> listing;
    Pick pick;
    Deal deal;
};

namespace {

using ResultPointer = std::shared_ptr<PhotoLibrary::Result>;

} // namespace

PhotoLibrary::PhotoLibrary(QObject *parent)
    : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &PhotoLibrary::finished);
    connect(&m_watcher, &QFutureWatcherBase::progressValueChanged, this, [this](int value) {
        Q_EMIT progress(value, m_watcher.progressMaximum());
    });
    connect(&m_watcher, &QFutureWatcherBase::progressRangeChanged, this, [this](int, int maximum) {
        Q_EMIT progress(m_watcher.progressValue(), maximum);
    });
}

PhotoLibrary::~PhotoLibrary()
{
    cancel();
    // Work in flight refers to nothing of this object, but it must not
    // outlive the program's end; cancelled, it stops after the file at hand.
    for (QFuture<ResultPointer> &future : m_running)
        future.waitForFinished();
}

// The listing and the unusable files must go together, since the latter are indexes into the
// former. The old job is cancelled first, so its result cannot fill them again.
void PhotoLibrary::setSource(const QStringList &paths)
{
    cancel();
    m_source = paths;
    m_listing.reset();
    m_unusable.clear();
    m_previousKeys.clear();
}

void PhotoLibrary::cancel()
{
    // The job holds its own share of the flag, so it can still read it after the reset below.
    if (m_cancelled)
        m_cancelled->store(true);
    m_cancelled.reset();
    m_watcher.cancel();
    // The watcher lets go of the old work and drops what it had queued.
    m_watcher.setFuture(QFuture<ResultPointer>());
    // Does not wait: jobs still at work stay in the list, so that the destructor can wait for
    // them.
    m_running.erase(std::remove_if(m_running.begin(), m_running.end(),
                                   [](const QFuture<ResultPointer> &future) { return future.isFinished(); }),
                    m_running.end());
}

// A new request replaces one under way. The job gets copies of the source, listing, unusable files
// and keys, so it never reads this object's members from its own thread; finished writes the news
// back.
void PhotoLibrary::requestDeal()
{
    cancel();
    m_cancelled = std::make_shared<std::atomic_bool>(false);
    const auto job = [source = m_source, listing = m_listing, unusable = m_unusable, previous = m_previousKeys,
                      seed = QRandomGenerator::global()->generate64(),
                      cancelled = m_cancelled](QPromise<ResultPointer> &promise) mutable {
        auto result = std::make_shared<Result>();
        if (!listing) {
            promise.setProgressRange(0, 0);
            listing = std::make_shared<const Listing>(listPhotos(source, cancelled.get()));
        }
        result->listing = listing;
        // Leaves without a result, which finished recognises and passes over.
        if (cancelled->load())
            return;
        if (!listing->error.isEmpty()) {
            result->deal.error = listing->error.arg(displayName(source));
            promise.addResult(result);
            return;
        }
        promise.setProgressRange(0, GameRules::PictureCount);
        std::atomic_int usable{0};
        QMutex mutex;
        QHash<int, QImage> cards;
        // Two decodes at a time on two cores; this thread only waits.
        QThreadPool decoders;
        decoders.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        const TryFiles tryFiles = [&](const QList<int> &files) {
            const std::function<Attempt(int)> prepare = [&](int index) {
                Attempt attempt;
                if (cancelled->load())
                    return attempt;
                // Decoded outside the lock, so the threads hold each other up only for the
                // insertion.
                Card card = prepareCard(listing->files.at(index));
                attempt.usable = !card.card.isNull();
                attempt.contentKey = card.contentKey;
                if (attempt.usable) {
                    const QMutexLocker lock(&mutex);
                    cards.insert(index, card.card);
                    // Copies and spares count as usable too, so there can be more than six; the
                    // min keeps the bar at its end.
                    promise.setProgressValue(std::min(++usable, GameRules::PictureCount));
                }
                return attempt;
            };
            QList<Attempt> attempts(files.size());
            // Taken once before the threads start, so the list is not detached while they write.
            // Each task writes only its own slot and needs no lock.
            Attempt *const out = attempts.data();
            std::exception_ptr failure;
            QMutex failureMutex;
            for (qsizetype i = 0; i < files.size(); ++i) {
                // i is copied because the loop goes on changing it. The rest is taken by
                // reference, which holds because waitForDone comes before the end of the scope.
                decoders.start([&, i] {
                    try {
                        out[i] = prepare(files.at(i));
                    } catch (...) {
                        // Handed to this job's own caller, as any other error of the job.
                        const QMutexLocker lock(&failureMutex);
                        if (!failure)
                            failure = std::current_exception();
                    }
                });
            }
            // This works because the decoders have a pool of their own; waiting like this on
            // m_jobs would wait for the very job that waits.
            decoders.waitForDone();
            if (failure)
                std::rethrow_exception(failure);
            return attempts;
        };
        result->pick = pickDeal(int(listing->files.size()), unusable, previous, seed, tryFiles, cancelled.get());
        if (cancelled->load())
            return;
        // The count in the text is of different photos, so copies and unreadable files are not in
        // it.
        if (result->pick.chosen.size() < GameRules::PictureCount) {
            result->deal.error =
                QCoreApplication::translate("Photos", "%1 heeft te weinig bruikbare foto's: %2, en er zijn er %3 nodig.")
                    .arg(displayName(source), QString::number(result->pick.chosen.size()), QString::number(GameRules::PictureCount));
        } else {
            for (int index : std::as_const(result->pick.chosen)) {
                result->deal.cards.append(cards.value(index));
                // Only the last suffix is dropped: "trip.2.jpg" becomes "trip.2". Names and cards
                // are in the same order.
                result->deal.names.append(QFileInfo(listing->files.at(index).path).completeBaseName());
            }
        }
        promise.addResult(result);
    };
    // An error of the job reaches the GUI thread through the future.
    const auto promise = std::make_shared<QPromise<ResultPointer>>();
    const QFuture<ResultPointer> future = promise->future();
    promise->start();
    // A QPromise can be moved but not copied; the shared pointer lets a copyable task carry it and
    // keeps it alive until the job is over.
    m_jobs.start([promise, job = job]() mutable {
        try {
            job(*promise);
        } catch (...) {
            promise->setException(std::current_exception());
        }
        // Reached after an early return and after an error as well, so the watcher hears of the
        // end and the destructor's wait comes to its own.
        promise->finish();
    });
    m_running.append(future);
    m_watcher.setFuture(future);
}

void PhotoLibrary::finished()
{
    const QFuture<ResultPointer> future = m_watcher.future();
    // A job that stopped on a cancel has added no result, and there is nothing to take from its
    // future.
    if (future.isCanceled() || future.resultCount() == 0)
        return;
    const ResultPointer result = future.result();
    m_listing = result->listing;
    // The indexes fit the listing stored just above, so the next deal passes these files over
    // without trying them again.
    for (int index : std::as_const(result->pick.unusable))
        m_unusable.insert(index);
    // A failed deal showed nothing, so the photos to avoid next time stay those of the last deal
    // that succeeded.
    if (result->deal.error.isEmpty())
        m_previousKeys = QSet<QByteArray>(result->pick.keys.cbegin(), result->pick.keys.cend());
    // Comes last because a slot may call setSource, as PhotoChoice::handleDeal does after an
    // error; anything stored after it would mix the old source's listing into the new one.
    Q_EMIT dealReady(result->deal);
}

} // namespace Photos
