// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class TLabelToLinkEventHandlers;

namespace Ui {
class TEasterEggsForm;
}

// The page names of an application on the maker's site. Most applications
// use their URL-safe name for all three; a few older ones differ.
struct EasterEggPageNames
{
    QString information;
    QString screenshot;
    QString download;
};
EasterEggPageNames easterEggPageNames(const QString &urlAppName);

// A form that is never shown: its panels (CorvinPanel, UrlPanel, UpdatePanel)
// are borrowed by the About dialog when their code word is typed. A borrowed
// panel is moved, not copied; a panel that was taken out again and has no
// parent is still this form's and dies with it, while a panel that lies in
// another window dies with that window.
class TEasterEggsForm : public QWidget
{
    Q_OBJECT

public:
    // links opens the download address (the program's shared handlers by
    // default); it outlives the form.
    explicit TEasterEggsForm(QWidget *parent = nullptr, TLabelToLinkEventHandlers *links = nullptr);
    ~TEasterEggsForm() override;

    void FillInfo(const QString &UrlCorvane, const QString &UrlSoftware, const QString &UrlAppName);

    // The controls this form owns that still exist, in the order of its layout.
    QList<QWidget *> Components() const;

    QString updateUrl() const { return UpdateUrl; }

private:
    void DownloadNowLabelClick();

    std::unique_ptr<Ui::TEasterEggsForm> ui;
    // The layout's pointers dangle once a borrowed panel has died elsewhere.
    QList<QPointer<QWidget>> m_components;
    QPointer<QPlainTextEdit> m_urlMemo;
    QPointer<QLabel> m_downloadNowLabel;
    TLabelToLinkEventHandlers *m_links;
    QString UpdateUrl;
};
