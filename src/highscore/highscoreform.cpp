// SPDX-License-Identifier: MIT
#include "highscore/highscoreform.h"

#include "ui_highscoreform.h"

#include "platform/widgets/accessibility.h"
#include "platform/widgets/windowtraits.h"
#include "platform/system/workarounds.h"
#include "platform/widgets/placement.h"
#include "highscore/topten.h"
#include "highscore/toptenmodel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTimer>

#include <algorithm>
#include <utility>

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
    , m_topTen(topTen)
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
    setAccessibleDescription(tr("Rijen met de pijltjestoetsen, sluiten met toets %1").arg(key));
    connect(topTen, &TopTenModel::rowEntered, this, [this](int row) {
        m_enteredRow = row;
        // Open already (a game ended under it): the new row is read now.
        if (isVisible() && !m_rowPending)
            announceRow(std::exchange(m_enteredRow, -1));
    });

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

void THighScoreForm::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // X11 without a window manager leaves the keyboard nowhere when this
    // window goes; the main window takes it back, as a window manager gives it.
    if (Workaround::noWindowManagerHandsOverKeyboard() && m_mainForm) {
        QTimer::singleShot(0, m_mainForm, [form = m_mainForm] {
            if (form && form->isVisible() && !QApplication::activeWindow() && !QApplication::activeModalWidget())
                form->activateWindow();
        });
    }
}

void THighScoreForm::FormActivate()
{
    QTableView *grid = ui->HighScoreStringGrid;
    grid->clearSelection();
    grid->setCurrentIndex(QModelIndex());
    announceRowLater();
}

void THighScoreForm::announceRowLater()
{
    // After the screen reader has read the window: the new row first, else
    // rank 1; back from a box over it, the row it was on.
    if (std::exchange(m_announceQueued, true))
        return;
    QTimer::singleShot(0, this, [this] {
        m_announceQueued = false;
        if (!isVisible() || !isActiveWindow())
            return;
        if (std::exchange(m_rowPending, false))
            m_row = m_enteredRow >= 0 ? std::exchange(m_enteredRow, -1) : 0;
        announceRow(m_row);
    });
}

QString THighScoreForm::rowText(int row) const
{
    const QString points = m_topTen->cell(TopTen::PointsColumn, row);
    const QString name = m_topTen->cell(TopTen::NameColumn, row);
    const QString level = m_topTen->cell(TopTen::LevelColumn, row);
    if (points.isEmpty())
        return tr("Plaats %1: leeg").arg(row + 1);
    if (name.isEmpty())
        return tr("Plaats %1: %2 punten, niveau %3").arg(row + 1).arg(points, level);
    return tr("Plaats %1: %2 punten, %3, niveau %4").arg(row + 1).arg(points, name, level);
}

void THighScoreForm::announceRow(int row)
{
    m_row = row;
    QTableView *grid = ui->HighScoreStringGrid;
    const QRect cells = grid->visualRect(m_topTen->index(row, 0)).united(grid->visualRect(m_topTen->index(row, TopTen::Columns - 1)));
    const QRect place(grid->viewport()->mapTo(ui->Panel1, cells.topLeft()), cells.size());
    Platform::announceFocus(ui->Panel1, place, QAccessible::ListItem, rowText(row));
}

bool THighScoreForm::focusNextPrevChild(bool next)
{
    // Nothing here takes the focus: Tab goes through the rows, round.
    announceRow((m_row + (next ? 1 : TopTen::Ranks - 1)) % TopTen::Ranks);
    return true;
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
    m_rowPending = true;
    Platform::centreWindow(this, m_mainForm);
    QDialog::showEvent(event);
    // Also where it still counts as the active window and no activation follows.
    announceRowLater();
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
    // The rows, for a player who cannot see them.
    if (others == Qt::NoModifier && !(event->modifiers() & Qt::AltModifier)) {
        const int last = TopTen::Ranks - 1;
        int row = -1;
        switch (event->key()) {
        case Qt::Key_Up: row = std::max(m_row - 1, 0); break;
        case Qt::Key_Down: row = std::min(m_row + 1, last); break;
        case Qt::Key_Home:
        case Qt::Key_PageUp: row = 0; break;
        case Qt::Key_End:
        case Qt::Key_PageDown: row = last; break;
        default: break;
        }
        if (row >= 0) {
            announceRow(row);
            return;
        }
    }
    QDialog::keyPressEvent(event);
}
