// SPDX-License-Identifier: MIT
#include "highscore/highscoreform.h"
#include "highscore/toptenmodel.h"
#include "platform/widgets/accessibility.h"
#include "toptentable.h"

#include <QAccessible>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

// Drives a THighScoreForm over a TopTenModel and checks how it closes, where it appears, that its
// grid takes no selection and what it tells accessibility clients. Each test builds its own model
// and form, and declares the model first so that it outlives the form that shows it. Later changes
// to the model must reach a form that already exists. The grid and the button are found by object
// name, so these tests depend on the names "HighScoreStringGrid" and "CloseButton".
class tst_HighScoreForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void closesOnlyThroughItsButton_data();
    void closesOnlyThroughItsButton();
    void centredOverTheMainWindowAtEveryShowing();
    void noCellIsSelected();
    void readsWithHeadersAndRanks();
    void rowsAreReadByKeys();
};

void tst_HighScoreForm::closesOnlyThroughItsButton_data()
{
    // QFETCH must name this same type, as QTest checks the type of the fetched column; each row
    // therefore wraps its lambda in Action.
    QTest::addColumn<std::function<void(THighScoreForm &)>>("action");
    QTest::addColumn<bool>("closes");

    using Action = std::function<void(THighScoreForm &)>;
    QTest::newRow("HandleClose") << Action([](THighScoreForm &f) { f.HandleClose(); }) << true;
    QTest::newRow("click") << Action([](THighScoreForm &f) {
        QTest::mouseClick(f.findChild<QPushButton *>(QStringLiteral("CloseButton")), Qt::LeftButton);
    }) << true;
    QTest::newRow("S") << Action([](THighScoreForm &f) { QTest::keyClick(&f, Qt::Key_S); }) << true;
    QTest::newRow("Alt+S") << Action([](THighScoreForm &f) { QTest::keyClick(&f, Qt::Key_S, Qt::AltModifier); }) << true;
    // A plain QDialog rejects on Escape and can press a default button on Enter. The rows marked
    // false expect the dialog to be still open after the key.
    QTest::newRow("Escape") << Action([](THighScoreForm &f) { QTest::keyClick(&f, Qt::Key_Escape); }) << false;
    QTest::newRow("Enter") << Action([](THighScoreForm &f) { QTest::keyClick(&f, Qt::Key_Return); }) << false;
    QTest::newRow("Ctrl+S") << Action([](THighScoreForm &f) { QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier); })
                            << false;
}

void tst_HighScoreForm::closesOnlyThroughItsButton()
{
    QFETCH(std::function<void(THighScoreForm &)>, action);
    QFETCH(bool, closes);

    TopTenModel topTen;
    THighScoreForm form(&topTen);
    bool shown = false;
    // exec() blocks, so the action is queued first and runs from the dialog's own event loop. The
    // -1 differs from both Accepted (1) and Rejected (0): if Escape rejected the dialog, exec()
    // would return 0 and the comparison would fail.
    QTimer::singleShot(0, &form, [&] {
        shown = form.isVisible();
        action(form);
        // Ends the showing that the action left open, so the test goes on.
        if (form.isVisible())
            form.done(-1);
    });
    const int result = form.exec();
    // Checked out here because a failing QVERIFY inside the lambda would return only from the
    // lambda.
    QVERIFY(shown);
    QCOMPARE(result, closes ? int(QDialog::Accepted) : -1);
}

void tst_HighScoreForm::centredOverTheMainWindowAtEveryShowing()
{
    QWidget main;
    main.setGeometry(100, 80, 500, 400);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    TopTenModel topTen;
    THighScoreForm form(&topTen, &main);
    // The main window is passed to place the form over it, yet does not become its parent widget.
    QVERIFY(!form.parentWidget());

    const auto expectedAt = [&](const QRect &outer) {
        const QRect work = main.screen()->availableGeometry();
        // Centres a 203 by 297 frame, with integer division, and clamps only at the left and top.
        // For an outer frame of 500 by 400 at (100, 80) that gives x = 100 + 148 = 248 and y = 80
        // + 51 = 131.
        return QPoint(std::max(outer.x() + (outer.width() - 203) / 2, work.left()),
                      std::max(outer.y() + (outer.height() - 297) / 2, work.top()));
    };
    const QRect work = main.screen()->availableGeometry();
    // The third place puts the centred corner beyond the left and top edges, so both clamps apply.
    // The last starts the main window 100 pixels from the right edge, so the form runs off the
    // screen there.
    for (const QPoint &place : {QPoint(100, 80), QPoint(331, 17), QPoint(-400, -350), QPoint(work.right() - 100, 500)}) {
        main.move(place);
        form.show();
        QCOMPARE(form.frameGeometry().size(), QSize(203, 297));
        QCOMPARE(form.frameGeometry().topLeft(), expectedAt(main.frameGeometry()));
        if (place.x() < 0)
            QCOMPARE(form.frameGeometry().topLeft(), work.topLeft());
        else if (place.x() > work.center().x())
            QVERIFY(form.frameGeometry().right() > work.right()); // not pulled back to the left
        // Hiding makes the next show() a new showing, which has to work out the position again
        // after the move.
        form.hide();
    }
}

void tst_HighScoreForm::noCellIsSelected()
{
    TopTenModel topTen;
    THighScoreForm form(&topTen);
    auto *grid = form.findChild<QTableView *>(QStringLiteral("HighScoreStringGrid"));
    QVERIFY(grid);
    // setCell() and cell() take the column first, while index() takes the row first: (1, 0) here
    // and index(0, 1) below are the same cell.
    topTen.setCell(1, 0, QStringLiteral("Anna"));
    // Sets a current cell before the showing, so that the check below proves it gets cleared.
    grid->setCurrentIndex(topTen.index(0, 1));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(!grid->currentIndex().isValid());

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(topTen.index(0, 1)).center());
    QVERIFY(grid->selectionModel()->selectedIndexes().isEmpty());
    QVERIFY(!grid->currentIndex().isValid());
    QCOMPARE(topTen.cell(1, 0), QStringLiteral("Anna"));
    // Disabled, but drawn as an enabled grid is.
    QCOMPARE(grid->palette().color(QPalette::Disabled, QPalette::Text), grid->palette().color(QPalette::Active, QPalette::Text));
    QCOMPARE(grid->palette().color(QPalette::Disabled, QPalette::Base), grid->palette().color(QPalette::Active, QPalette::Base));
}

void tst_HighScoreForm::readsWithHeadersAndRanks()
{
    TopTenModel topTen;
    THighScoreForm form(&topTen);
    // A table set after the window was made shows in it, cell by cell too.
    topTen.setTable(TopTen::defaultTable());
    topTen.setCell(1, 3, QStringLiteral("Anna"));
    auto *grid = form.findChild<QTableView *>(QStringLiteral("HighScoreStringGrid"));
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid);
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Top 10"));
    QAccessibleTableInterface *cells = table->tableInterface();
    QCOMPARE(cells->columnCount(), 3);
    QCOMPARE(cells->rowCount(), 10);
    const QStringList headings{"Punten", "Naam", "Niveau"};
    for (int column = 0; column < 3; ++column)
        QCOMPARE(cells->columnDescription(column), headings.at(column));
    QCOMPARE(cells->cellAt(3, 1)->text(QAccessible::Name), QStringLiteral("Anna"));
    // Row 9 is the tenth rank, whose points in the default table are 10. Row descriptions are
    // ranks, one more than the row index.
    QCOMPARE(cells->cellAt(9, 0)->text(QAccessible::Name), QStringLiteral("10"));
    QCOMPARE(cells->rowDescription(3), QStringLiteral("4"));
    // The headers stay hidden, and the button says its key.
    QVERIFY(grid->horizontalHeader()->isHidden());
    QVERIFY(grid->verticalHeader()->isHidden());
    QAccessibleInterface *close = QAccessible::queryAccessibleInterface(form.findChild<QPushButton *>("CloseButton"));
    QCOMPARE(close->text(QAccessible::Name), QStringLiteral("Sluiten"));
    QCOMPARE(close->text(QAccessible::Description), QStringLiteral("Toets S"));
    QCOMPARE(QAccessible::queryAccessibleInterface(&form)->text(QAccessible::Description),
             QStringLiteral("Rijen met de pijltjestoetsen, sluiten met toets S"));
}

void tst_HighScoreForm::rowsAreReadByKeys()
{
    QStringList heard;
    // Keeps the name each focus event reports at the moment it is sent, and ignores other event
    // types.
    Platform::setAccessibleEventObserver([&heard](QAccessibleEvent *event) {
        if (event->type() == QAccessible::Focus)
            heard << event->accessibleInterface()->text(QAccessible::Name);
    });
    // Runs on an early return from a failed check too; otherwise the observer would keep a
    // reference to a destroyed list. The form, declared later, is destroyed before this guard
    // runs.
    const auto restore = qScopeGuard([] { Platform::setAccessibleEventObserver({}); });
    TopTenModel topTen;
    topTen.setTable(TopTen::defaultTable());
    // Empties the name at rank 2, whose reading further down must then leave out the name part
    // altogether.
    topTen.setCell(TopTen::NameColumn, 1, QString());
    THighScoreForm form(&topTen);
    auto *grid = form.findChild<QTableView *>(QStringLiteral("HighScoreStringGrid"));
    const QString first = QStringLiteral("Plaats 1: %1 punten, %2, niveau %3")
                              .arg(topTen.cell(0, 0), topTen.cell(1, 0), topTen.cell(2, 0));

    // Opened from the menu: rank 1 is read after the window.
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Retries because the focus event may arrive after the window becomes active. The whole list
    // is compared, so a second reading would fail.
    QTRY_COMPARE(heard, QStringList{first});
    // The arrows stop at the ends, Tab and Shift+Tab go round; the look stays.
    struct Key
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        int row;
    };
    // The order matters, as each key starts from the row the previous one reached: 0, 1, 2, 1, 9,
    // 9, 0, 9, 0.
    for (const Key &key : {Key{Qt::Key_Up, {}, 0}, Key{Qt::Key_Down, {}, 1}, Key{Qt::Key_Tab, {}, 2},
                           Key{Qt::Key_Backtab, Qt::ShiftModifier, 1}, Key{Qt::Key_End, {}, 9}, Key{Qt::Key_Down, {}, 9},
                           Key{Qt::Key_Tab, {}, 0}, Key{Qt::Key_Backtab, Qt::ShiftModifier, 9}, Key{Qt::Key_Home, {}, 0}}) {
        QTest::keyClick(&form, Qt::Key(key.key), key.modifiers);
        QCOMPARE(form.currentRow(), key.row);
        QVERIFY(heard.last().startsWith(QStringLiteral("Plaats %1: ").arg(key.row + 1)));
    }
    QTest::keyClick(&form, Qt::Key_Down);
    QCOMPARE(heard.last(), QStringLiteral("Plaats 2: %1 punten, niveau %2").arg(topTen.cell(0, 1), topTen.cell(2, 1)));
    // The grid stays disabled, so it is the form that handles the keys and tracks the current row.
    QVERIFY(!grid->isEnabled());
    QVERIFY(grid->selectionModel()->selectedIndexes().isEmpty());
    QVERIFY(form.isVisible());
    form.hide();

    // After a score entry the new row is read first.
    QWidget main;
    main.show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // Drops what was heard so far, so that the count below covers only the second showing.
    heard.clear();
    // The index counts from 0, so 6 is rank 7. It must win over row 1, where the keys left the
    // form.
    topTen.markEntered(6);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_COMPARE(heard.size(), 1);
    QVERIFY2(heard.first().startsWith(QStringLiteral("Plaats 7: ")), qPrintable(heard.first()));
    // A score entered while it is open is read at once.
    topTen.markEntered(3);
    // Compared without a retry: the reading has to happen within markEntered() itself.
    QCOMPARE(heard.size(), 2);
    QVERIFY(heard.last().startsWith(QStringLiteral("Plaats 4: ")));
}

// Creates the QApplication that widgets need.
QTEST_MAIN(tst_HighScoreForm)
#include "tst_highscoreform.moc"
