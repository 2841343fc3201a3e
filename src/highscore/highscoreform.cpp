// SPDX-License-Identifier: MIT
#include "highscore/highscoreform.h"

#include "ui_highscoreform.h"

#include "platform/widgets/windowtraits.h"
#include "platform/widgets/placement.h"
#include "highscore/topten.h"
#include "highscore/toptenmodel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>

#include <algorithm>

namespace {

constexpr int FontPixels = 11;
constexpr int TitleFontPixels = 13;
constexpr int GridLineWidth = 1;

// The key of the button's accelerator ("&Sluiten": S), Key_unknown without one.
Qt::Key accessKey(const QAbstractButton *button)
{
    const QKeySequence access = QKeySequence::mnemonic(button->text());
    return access.isEmpty() ? Qt::Key_unknown : access[0].key();
}

} // namespace

THighScoreForm::THighScoreForm(TopTenModel *topTen, QWidget *mainForm)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
    , ui(std::make_unique<Ui::THighScoreForm>())
    , m_mainForm(mainForm)
{
    ui->setupUi(this);

    // The layout's positions count from inside the panel's border.
    const int border = ui->Panel1->frameWidth();
    for (QWidget *child : ui->Panel1->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        child->move(child->pos() + QPoint(border, border));

    // The grid is disabled so that it takes no input, yet it is drawn as an
    // enabled grid would be.
    QTableView *grid = ui->HighScoreStringGrid;
    Q_ASSERT(topTen);
    grid->setModel(topTen);
    // The layout gives the cells' sizes without the line below and right of
    // them, a Qt section includes it: the rows then meet the rank labels.
    for (QHeaderView *header : {grid->horizontalHeader(), grid->verticalHeader()})
        header->setDefaultSectionSize(header->defaultSectionSize() + GridLineWidth);
    QPalette palette = grid->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = QPalette::ColorRole(role);
        palette.setBrush(QPalette::Disabled, r, palette.brush(QPalette::Active, r));
    }
    grid->setPalette(palette);

    // Assistive technology reads the grid's hidden headers: the columns by
    // the headings above them, the rows by their ranks.
    topTen->setColumnHeadings({ui->Label12->text(), ui->Label13->text(), ui->Label14->text()});
    grid->setAccessibleName(ui->Label11->text());
    // The button takes no focus, so its key is said with it and with the
    // window, which a screen reader reads when it opens; the key is the one
    // its text gives in the player's language.
    const QString key = QKeySequence(accessKey(ui->CloseButton)).toString(QKeySequence::NativeText);
    ui->CloseButton->setAccessibleDescription(tr("Toets %1").arg(key));
    setAccessibleDescription(tr("Sluiten met toets %1").arg(key));

    setFixedSize(size());
    Platform::refuseMaximise(this);
    // Slightly see-through where the platform can do it, without warnings elsewhere.
    if (!Platform::windowOpacitySupported())
        setWindowOpacity(1.0);
    connect(ui->CloseButton, &QPushButton::clicked, this, &THighScoreForm::HandleClose);
}

THighScoreForm::~THighScoreForm() = default;

// At the first showing: the window is built before the main window's first
// frame, and its two fonts would be looked up and measured then for nothing.
void THighScoreForm::applyFonts()
{
    if (m_fontsApplied)
        return;
    m_fontsApplied = true;
    // The layout's font sizes are in pixels, which a layout file cannot hold.
    QFont font = QApplication::font();
    font.setPixelSize(FontPixels);
    setFont(font);
    QFont titleFont = ui->Label11->font();
    titleFont.setPixelSize(TitleFontPixels);
    ui->Label11->setFont(titleFont);
    // The title and headings size themselves to their text; the layout's
    // widths are those of a narrower font.
    for (QLabel *label : {ui->Label11, ui->Label12, ui->Label13, ui->Label14})
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
}

void THighScoreForm::HandleClose()
{
    done(QDialog::Accepted);
}

void THighScoreForm::FormActivate()
{
    QTableView *grid = ui->HighScoreStringGrid;
    grid->clearSelection();
    grid->setCurrentIndex(QModelIndex());
}

bool THighScoreForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void THighScoreForm::showEvent(QShowEvent *event)
{
    // Centred again at every showing, so that it follows the main window
    // wherever that was moved since the last time.
    applyFonts();
    Platform::centreWindow(this, m_mainForm);
    QDialog::showEvent(event);
}

void THighScoreForm::keyPressEvent(QKeyEvent *event)
{
    // CloseButton's accelerator (S in Dutch) works with or without Alt, as
    // nothing else in this window takes keys. The window has no cancel key:
    // Escape stays here.
    const Qt::KeyboardModifiers others = event->modifiers() & ~(Qt::AltModifier | Qt::ShiftModifier | Qt::KeypadModifier);
    const Qt::Key key = accessKey(ui->CloseButton);
    if (key != Qt::Key_unknown && event->key() == key && others == Qt::NoModifier) {
        ui->CloseButton->click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
