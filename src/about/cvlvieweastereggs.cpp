// SPDX-License-Identifier: MIT
#include "about/cvlvieweastereggs.h"

#include "ui_eastereggsform.h"

#include "platform/widgets/application.h"
#include "platform/core/conversions.h"
#include "about/cvlhyperlink.h"
#include "about/formlayout.h"
#include "platform/widgets/clickfilter.h"
#include "platform/core/guard.h"
#include "platform/widgets/imagecontrol.h"
#include "platform/widgets/jpeg.h"

#include <QApplication>
#include <QPixmap>
#include <QStringList>

namespace {

constexpr QSize AuthorPictureSize(164, 164);

} // namespace

EasterEggPageNames easterEggPageNames(const QString &urlAppName)
{
    // Only A to Z: the site's page names are plain ASCII.
    const QString name = asciiLower(urlAppName);
    EasterEggPageNames names{name, name, name};
    // Two older programs of the maker whose pages were named before the rule.
    if (name == QLatin1String("pixelpeek")) {
        names.information = QStringLiteral("peek");
    } else if (name == QLatin1String("quickcalc")) {
        names = {QStringLiteral("calc"), QStringLiteral("calc"), QStringLiteral("calc")};
    }
    return names;
}

TEasterEggsForm::TEasterEggsForm(QWidget *parent, TLabelToLinkEventHandlers *links)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TEasterEggsForm>())
    , m_links(links ? links : LinkHandlers())
{
    ui->setupUi(this);
    m_components = {ui->PageControl1, ui->CorvinTabSheet, ui->CorvinPanel, ui->Image1,
                    ui->Label1, ui->Label2, ui->UrlTabSheet, ui->UrlPanel,
                    ui->UrlMemo, ui->UpdateTabSheet, ui->UpdatePanel, ui->DownloadNowLabel};
    m_urlMemo = ui->UrlMemo;
    m_downloadNowLabel = ui->DownloadNowLabel;

    // A damaged picture is reported and leaves the author panel without it.
    // The picture is stored at three times its place; it is decoded no larger
    // than the sharpest screen there is needs.
    Platform::guarded([this] {
        const qreal ratio = qApp->devicePixelRatio();
        const QPixmap author = QPixmap::fromImage(
            Platform::loadJpeg(QStringLiteral(":/pictures/author.jpg"), (QSizeF(AuthorPictureSize) * ratio).toSize()));
        ui->Image1->setPixmap(Platform::scaledForRatio(author, AuthorPictureSize, ratio));
    });

    // The labels were laid out for the tab sheet; a borrowing window is larger.
    auto *corvin = new AboutLayout::Anchors(ui->CorvinPanel);
    corvin->anchor(ui->Image1, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    AboutLayout::autoSize(ui->Label1);
    corvin->anchor(ui->Label1, Qt::RightEdge);
    AboutLayout::autoSize(ui->Label2);
    corvin->anchor(ui->Label2, Qt::LeftEdge | Qt::BottomEdge);
    auto *url = new AboutLayout::Anchors(ui->UrlPanel);
    url->anchor(ui->UrlMemo, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    auto *update = new AboutLayout::Anchors(ui->UpdatePanel);
    update->anchor(ui->DownloadNowLabel, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);

    connect(Platform::ClickFilter::of(ui->DownloadNowLabel), &Platform::ClickFilter::clicked, this,
            &TEasterEggsForm::DownloadNowLabelClick);
}

TEasterEggsForm::~TEasterEggsForm()
{
    // Panels that are on a tab sheet go with it, panels lying in another
    // window go with that window; the ones taken out of both are ours to end.
    for (const QPointer<QWidget> &component : std::as_const(m_components)) {
        if (component && !component->parentWidget())
            delete component.data();
    }
}

void TEasterEggsForm::FillInfo(const QString &UrlCorvane, const QString &UrlSoftware, const QString &UrlAppName)
{
    const EasterEggPageNames names = easterEggPageNames(UrlAppName);
    UpdateUrl = UrlSoftware + QStringLiteral("/download/") + names.download + QStringLiteral(".zip");
    if (m_downloadNowLabel) {
        m_downloadNowLabel->setText(tr("Click here to download the latest version of %1.")
                                        .arg(Platform::applicationTitle()));
    }
    if (m_urlMemo) {
        const QStringList lines = {
            QString(),
            tr("Information:"),
            UrlSoftware + QLatin1Char('/') + names.information + QStringLiteral(".htm"),
            QString(),
            tr("Screenshot:"),
            UrlCorvane + QStringLiteral("images/software_") + names.screenshot + QStringLiteral(".jpg"),
            QString(),
            tr("Download:"),
            UpdateUrl,
        };
        m_urlMemo->setPlainText(lines.join(QLatin1Char('\n')));
    }
}

QList<QWidget *> TEasterEggsForm::Components() const
{
    QList<QWidget *> alive;
    for (const QPointer<QWidget> &component : m_components) {
        if (component)
            alive.append(component);
    }
    return alive;
}

void TEasterEggsForm::DownloadNowLabelClick()
{
    m_links->open(UpdateUrl);
}
