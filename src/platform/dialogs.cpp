// SPDX-License-Identifier: MIT
#include "dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>

namespace Platform {

namespace {
// Shows the program's message, error and input boxes through one replaceable DialogProvider.
// Callers ask dialogs() for the current provider: the pointer below when setDialogProvider() has
// set one, otherwise a WidgetDialogProvider built on first use. That default parents its own boxes
// to the active window and runs them modally, so a call returns once the user has closed the box.
// The pointer is not owned here: a provider must outlive its use.
DialogProvider *g_provider = nullptr;

QString boxTitle()
{
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QCoreApplication::applicationName() : name;
}
} // namespace

DialogProvider &dialogs()
{
    static WidgetDialogProvider real;
    return g_provider ? *g_provider : real;
}

void setDialogProvider(DialogProvider *provider)
{
    // Null brings back the widget provider.
    g_provider = provider;
}

void WidgetDialogProvider::information(const QString &text)
{
    QMessageBox box(QMessageBox::Information, boxTitle(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

QString WidgetDialogProvider::inputBox(const QString &caption, const QString &prompt, const QString &defaultText)
{
    QDialog box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *layout = new QVBoxLayout(&box);
    auto *label = new QLabel(prompt, &box);
    auto *edit = new QLineEdit(defaultText, &box);
    // Also cuts a longer default text to 255 characters in the field.
    edit->setMaxLength(255);
    edit->setMinimumWidth(260);
    label->setBuddy(edit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    box.adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // Comes after adjustSize(), so that the centre is worked out from the laid-out size.
        QRect frame = box.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        box.move(frame.topLeft());
    }
    // Cancelling returns the default uncut, so a caller cannot tell it from an unchanged OK.
    return box.exec() == QDialog::Accepted ? edit->text() : defaultText;
}

void WidgetDialogProvider::error(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, boxTitle(), message, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

int WidgetDialogProvider::execModal(QDialog *dialog)
{
    return dialog->exec();
}

} // namespace Platform
