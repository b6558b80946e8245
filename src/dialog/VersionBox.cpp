/*
 * Builds the version text in two forms, the stored one and the one for showing, and runs the modal
 * box that displays the second.
 */
#include "dialog/VersionBox.h"

#include <QMessageBox>
#include <QStringList>

namespace pellex {

QString VersionMessage()
{
    const QStringList lines{
        QStringLiteral("programed by Tomoki Hanazawa"),
        QStringLiteral("E-mail:t-hanazawa@example.jp"),
        QStringLiteral("URL=http://www.example.jp/~hanazawa/"),
        QStringLiteral("(Circles for a quiet desk. Comments are welcome!)"),
    };
    return lines.join(QChar(u'\r'));
}

QString VersionMessageForDisplay()
{
    // This is a copy, so VersionMessage() keeps its carriage returns; four lines have three
    // separators, hence three line feeds.
    QString text = VersionMessage();
    text.replace(QChar(u'\r'), QChar(u'\n'));
    return text;
}

void ShowVersionBox(QWidget* parent)
{
    QMessageBox box(QMessageBox::Information, QString::fromUtf8(kVersionTitle), VersionMessageForDisplay(),
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("versionBox"));
    box.exec();  // the answer is always OK and carries nothing
}

}  // namespace pellex
